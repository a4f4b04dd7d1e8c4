#include "ftp/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "ftp/error.h"

namespace qmx::ftp {

namespace {

// Long enough to cost nothing, short enough that the user interface stays responsive while waiting.
constexpr std::chrono::milliseconds kSlice{20};

std::string Reason(int Error) { return std::strerror(Error); }

Socket NewSocket(int Family) {
    int Fd = ::socket(Family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (Fd < 0) throw ConnectionFault("Cannot create a socket: " + Reason(errno));
    return Socket(Fd);
}

// Waits until Fd is ready for Events; false when the deadline passes first.
bool WaitFor(int Fd, short Events, Clock::time_point Deadline, const Tick& OnTick) {
    for (;;) {
        const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - Clock::now());
        pollfd P{Fd, Events, 0};
        const int N = ::poll(&P, 1, int(std::clamp(Left, std::chrono::milliseconds(0), kSlice).count()));
        if (N > 0) return true;
        if (N < 0 && errno != EINTR) throw ConnectionFault("poll failed: " + Reason(errno));
        if (Clock::now() >= Deadline) return false;
        if (OnTick) OnTick();
    }
}

}  // namespace

Socket& Socket::operator=(Socket&& Other) noexcept {
    if (this != &Other) {
        Close();
        fFd = Other.fFd;
        Other.fFd = -1;
    }
    return *this;
}

void Socket::Close() {
    if (fFd >= 0) ::close(fFd);
    fFd = -1;
}

std::string Address::Numeric() const {
    char Text[INET6_ADDRSTRLEN] = {};
    const void* Raw =
        Family() == AF_INET6
            ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(&Storage)->sin6_addr)
            : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(&Storage)->sin_addr);
    ::inet_ntop(Family(), Raw, Text, sizeof Text);
    return Text;
}

int Address::Port() const {
    return ntohs(Family() == AF_INET6 ? reinterpret_cast<const sockaddr_in6*>(&Storage)->sin6_port
                                      : reinterpret_cast<const sockaddr_in*>(&Storage)->sin_port);
}

void Address::SetPort(int P) {
    if (Family() == AF_INET6)
        reinterpret_cast<sockaddr_in6*>(&Storage)->sin6_port = htons(uint16_t(P));
    else
        reinterpret_cast<sockaddr_in*>(&Storage)->sin_port = htons(uint16_t(P));
}

std::vector<Address> Resolve(const std::string& Host, int Port) {
    addrinfo Hints{};
    Hints.ai_family = AF_UNSPEC;
    Hints.ai_socktype = SOCK_STREAM;
    addrinfo* List = nullptr;
    const int Rc = ::getaddrinfo(Host.c_str(), std::to_string(Port).c_str(), &Hints, &List);
    if (Rc != 0) throw FtpError("Host not found: " + Host + " (" + ::gai_strerror(Rc) + ")");
    std::vector<Address> Out;
    for (addrinfo* A = List; A; A = A->ai_next) {
        if (A->ai_family != AF_INET && A->ai_family != AF_INET6) continue;
        Address Entry;
        std::memcpy(&Entry.Storage, A->ai_addr, A->ai_addrlen);
        Entry.Length = A->ai_addrlen;
        Out.push_back(Entry);
    }
    ::freeaddrinfo(List);
    if (Out.empty()) throw FtpError("Host not found: " + Host);
    return Out;
}

Socket ConnectTo(const std::vector<Address>& Addresses, Clock::time_point Deadline, const Tick& OnTick) {
    std::string Why = "no address";
    for (const Address& A : Addresses) {
        Socket S = NewSocket(A.Family());
        if (::connect(S.Fd(), A.Get(), A.Length) == 0) return S;
        if (errno != EINPROGRESS) {
            Why = Reason(errno);
            continue;
        }
        if (!WaitFor(S.Fd(), POLLOUT, Deadline, OnTick)) throw ConnectionFault("Connection timed out");
        int Error = 0;
        socklen_t Len = sizeof Error;
        if (::getsockopt(S.Fd(), SOL_SOCKET, SO_ERROR, &Error, &Len) < 0) Error = errno;
        if (Error == 0) return S;
        Why = Reason(Error);
    }
    throw ConnectionFault("Cannot connect: " + Why);
}

Socket ListenOn(Address Local) {
    Local.SetPort(0);
    Socket S = NewSocket(Local.Family());
    if (::bind(S.Fd(), Local.Get(), Local.Length) < 0 || ::listen(S.Fd(), 1) < 0)
        throw ConnectionFault("Cannot open a data port: " + Reason(errno));
    return S;
}

Socket AcceptOne(const Socket& Listener, Clock::time_point Deadline, const Tick& OnTick) {
    for (;;) {
        if (!WaitFor(Listener.Fd(), POLLIN, Deadline, OnTick))
            throw ConnectionFault("Timed out waiting for the server's data connection");
        int Fd = ::accept4(Listener.Fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (Fd >= 0) return Socket(Fd);
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
            throw ConnectionFault("Cannot accept the data connection: " + Reason(errno));
    }
}

Address LocalAddress(const Socket& S) {
    Address A;
    A.Length = sizeof A.Storage;
    if (::getsockname(S.Fd(), reinterpret_cast<sockaddr*>(&A.Storage), &A.Length) < 0)
        throw ConnectionFault("getsockname failed: " + Reason(errno));
    return A;
}

Address PeerAddress(const Socket& S) {
    Address A;
    A.Length = sizeof A.Storage;
    if (::getpeername(S.Fd(), reinterpret_cast<sockaddr*>(&A.Storage), &A.Length) < 0)
        throw ConnectionFault("getpeername failed: " + Reason(errno));
    return A;
}

void SendAll(const Socket& S, const char* Data, std::size_t Size, Clock::time_point Deadline,
             const Tick& OnTick) {
    while (Size > 0) {
        const ssize_t N = ::send(S.Fd(), Data, Size, MSG_NOSIGNAL);
        if (N > 0) {
            Data += N;
            Size -= std::size_t(N);
            continue;
        }
        if (N < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            throw ConnectionFault("Connection lost: " + Reason(errno));
        if (!WaitFor(S.Fd(), POLLOUT, Deadline, OnTick))
            throw ConnectionFault("Timed out sending to the server");
    }
}

std::size_t ReceiveSome(const Socket& S, char* Buffer, std::size_t Size, Clock::time_point Deadline,
                        const Tick& OnTick) {
    for (;;) {
        const ssize_t N = ::recv(S.Fd(), Buffer, Size, 0);
        if (N >= 0) return std::size_t(N);
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            throw ConnectionFault("Connection lost: " + Reason(errno));
        if (!WaitFor(S.Fd(), POLLIN, Deadline, OnTick))
            throw ConnectionFault("Timed out waiting for the server");
    }
}

}  // namespace qmx::ftp
