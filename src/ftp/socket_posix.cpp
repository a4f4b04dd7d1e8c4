// The socket calls on POSIX.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ftp/error.h"
#include "ftp/socket_platform.h"
#include "ftp/socket_sockaddr.h"

namespace qmx::ftp {

namespace {

std::string Reason(int Error) { return std::strerror(Error); }

int Fd(const Socket& S) { return int(S.Handle()); }

// Get is getsockname or getpeername. Length goes in as the room in Storage and comes back as the
// size of the address written there.
Address NameOf(const Socket& S, int (*Get)(int, sockaddr*, socklen_t*), const char* Call) {
    Address A;
    socklen_t Length = sizeof A.Storage;
    if (Get(Fd(S), reinterpret_cast<sockaddr*>(A.Storage), &Length) < 0)
        throw ConnectionFault(std::string(Call) + " failed: " + Reason(errno));
    A.Length = Length;
    return A;
}

// EINTR counts as "not now", so an interrupted call goes back to the caller's wait, which checks
// the deadline before the next try.
bool WouldBlock(int Error) { return Error == EAGAIN || Error == EWOULDBLOCK || Error == EINTR; }

}  // namespace

std::shared_ptr<void> HoldNetwork() { return nullptr; }  // nothing to start on POSIX

std::vector<Address> ResolveNow(const std::string& Host, int Port) {
    addrinfo Hints{};
    // Both IPv4 and IPv6 addresses are wanted; ConnectTo tries them in list order.
    Hints.ai_family = AF_UNSPEC;
    Hints.ai_socktype = SOCK_STREAM;
    addrinfo* List = nullptr;
    // This call blocks with no limit of its own, which is why Resolve runs it on a separate
    // thread.
    const int Rc = ::getaddrinfo(Host.c_str(), std::to_string(Port).c_str(), &Hints, &List);
    if (Rc != 0) throw FtpError("Host not found: " + Host + " (" + ::gai_strerror(Rc) + ")");
    return TakeAddresses(List, Host);
}

Socket ListenOn(Address Local) {
    // Port 0 makes bind pick a free port; LocalAddress on the returned socket tells which. Local
    // is a copy, so the caller's address keeps its port.
    Local.SetPort(0);
    Socket S = platform::NewSocket(Local);
    if (::bind(Fd(S), Raw(Local), Local.Length) < 0 || ::listen(Fd(S), 1) < 0)
        throw ConnectionFault("Cannot open a data port: " + Reason(errno));
    return S;
}

Address LocalAddress(const Socket& S) { return NameOf(S, ::getsockname, "getsockname"); }
Address PeerAddress(const Socket& S) { return NameOf(S, ::getpeername, "getpeername"); }

void SendNow(const Socket& S, const std::string& Bytes) {
    // A short or failed send is dropped on purpose. MSG_NOSIGNAL keeps a broken connection from
    // raising SIGPIPE, which would end the process by default.
    if (S.IsOpen()) (void)!::send(Fd(S), Bytes.data(), Bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

namespace platform {

bool Poll(NativeSocket S, Readiness For, std::chrono::milliseconds Timeout) {
    pollfd P{int(S), short(For == Readiness::Readable ? POLLIN : POLLOUT), 0};
    const int N = ::poll(&P, 1, int(Timeout.count()));
    // An interrupted poll returns false like a time-out, and WaitFor then looks at the clock.
    // Errors and hang-ups count as ready even though not asked for, so the following call on the
    // socket reports them.
    if (N < 0 && errno != EINTR) throw ConnectionFault("poll failed: " + Reason(errno));
    return N > 0;
}

Socket NewSocket(const Address& For) {
    const int S = ::socket(Family(For), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (S < 0) throw ConnectionFault("Cannot create a socket: " + Reason(errno));
    return Socket(S);
}

// False has two meanings, told apart by Why: empty means in progress, so ConnectTo waits for
// writability; otherwise it moves on to the next address.
bool StartConnect(const Socket& S, const Address& To, std::string& Why) {
    Why.clear();
    if (::connect(Fd(S), Raw(To), To.Length) == 0) return true;
    if (errno != EINPROGRESS) Why = Reason(errno);
    return false;
}

std::string ConnectOutcome(const Socket& S) {
    int Error = 0;
    socklen_t Length = sizeof Error;
    // Reading SO_ERROR also clears it, so ask only once per attempt.
    if (::getsockopt(Fd(S), SOL_SOCKET, SO_ERROR, &Error, &Length) < 0) Error = errno;
    return Error == 0 ? std::string() : Reason(Error);
}

Socket TryAccept(const Socket& Listener) {
    const int S = ::accept4(Fd(Listener), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (S >= 0) return Socket(S);
    // A peer that gave up before being accepted is no failure; AcceptOne sees a closed socket and
    // waits on.
    if (!WouldBlock(errno) && errno != ECONNABORTED)
        throw ConnectionFault("Cannot accept the data connection: " + Reason(errno));
    return Socket();
}

long TrySend(const Socket& S, const char* Data, std::size_t Size) {
    const ssize_t N = ::send(Fd(S), Data, Size, MSG_NOSIGNAL);
    // N may be less than Size; SendAll advances by N and sends the rest.
    if (N >= 0) return long(N);
    if (WouldBlock(errno)) return -1;
    throw ConnectionFault("Connection lost: " + Reason(errno));
}

long TryReceive(const Socket& S, char* Buffer, std::size_t Size) {
    const ssize_t N = ::recv(Fd(S), Buffer, Size, 0);
    if (N >= 0) return long(N);
    if (WouldBlock(errno)) return -1;
    throw ConnectionFault("Connection lost: " + Reason(errno));
}

void CloseSocket(NativeSocket S) { ::close(int(S)); }

void ResetSocket(NativeSocket S) {
    // Linger on with zero seconds makes close discard unsent data and send a reset.
    const linger Abortive{1, 0};
    ::setsockopt(int(S), SOL_SOCKET, SO_LINGER, &Abortive, sizeof Abortive);
    ::close(int(S));
}

// The descriptor stays open, so its number cannot be reused while a wait on another thread still
// holds it.
void ShutdownSocket(NativeSocket S) { ::shutdown(int(S), SHUT_RDWR); }

}  // namespace platform

}  // namespace qmx::ftp
