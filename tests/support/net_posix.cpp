/*
 * Wraps the POSIX socket calls so that callers get one set of results: descriptors are widened to
 * Fd, and Outcome turns errno into the Socket codes. The loopback address comes from Loopback, and
 * a function that makes a socket closes it again when a later step fails.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "support/net.h"

namespace qmxtest {

namespace {

sockaddr_in Loopback(int Port) {
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    A.sin_port = htons(uint16_t(Port));
    return A;
}

long Outcome(ssize_t N) {
    if (N >= 0) return long(N);
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return SocketWouldBlock;
    return errno == ECONNRESET ? SocketReset : SocketFailed;
}

}  // namespace

Fd ListenLoopback(int& Port, bool NonBlocking) {
    const int S = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (NonBlocking ? SOCK_NONBLOCK : 0), 0);
    // Port 0 makes bind choose a free port; getsockname then reads it back into A.
    sockaddr_in A = Loopback(0);
    socklen_t Len = sizeof A;
    if (S < 0 || ::bind(S, reinterpret_cast<sockaddr*>(&A), sizeof A) < 0 || ::listen(S, 4) < 0 ||
        ::getsockname(S, reinterpret_cast<sockaddr*>(&A), &Len) < 0) {
        if (S >= 0) ::close(S);
        throw std::runtime_error("cannot listen on loopback");
    }
    Port = ntohs(A.sin_port);
    return S;
}

Fd ConnectLoopback(int Port) {
    const int S = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in A = Loopback(Port);
    if (S >= 0 && ::connect(S, reinterpret_cast<const sockaddr*>(&A), sizeof A) == 0) return S;
    if (S >= 0) ::close(S);
    return -1;
}

Fd AcceptOn(Fd Listener, bool NonBlocking) {
    const int S =
        ::accept4(int(Listener), nullptr, nullptr, SOCK_CLOEXEC | (NonBlocking ? SOCK_NONBLOCK : 0));
    return S < 0 ? -1 : S;
}

bool WaitReady(Fd S, bool ForWriting, int Milliseconds) {
    pollfd P{int(S), short(ForWriting ? POLLOUT : POLLIN), 0};
    // poll reports errors and hang-ups without being asked; a timeout (0) and a failed poll (-1)
    // both give false.
    return ::poll(&P, 1, Milliseconds) > 0;
}

long SendSome(Fd S, const char* Data, std::size_t Size) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that would
    // end the test program; MSG_DONTWAIT keeps a blocking socket from waiting here.
    return Outcome(::send(int(S), Data, Size, MSG_NOSIGNAL | MSG_DONTWAIT));
}

long ReceiveSome(Fd S, char* Buffer, std::size_t Size) { return Outcome(::recv(int(S), Buffer, Size, 0)); }

bool WasReset(Fd) { return false; }

void CloseFd(Fd& S) {
    if (S >= 0) ::close(int(S));
    S = -1;
}

bool HasIpv6Loopback() {
    const int S = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in6 A{};
    A.sin6_family = AF_INET6;
    A.sin6_addr = in6addr_loopback;
    // Binding to ::1 fails when the machine lacks that address, so no peer is needed.
    const bool Ok = S >= 0 && ::bind(S, reinterpret_cast<sockaddr*>(&A), sizeof A) == 0;
    if (S >= 0) ::close(S);
    return Ok;
}

}  // namespace qmxtest
