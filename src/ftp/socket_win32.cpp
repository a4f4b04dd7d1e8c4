// The socket calls on Winsock 2. Winsock's error codes are turned into the words the C library of Linux
// uses for the same errors, so a message reads the same on both platforms.
#include <winsock2.h>
#include <ws2tcpip.h>
#undef SetPort  // winspool.h's name for SetPortA, not our Address::SetPort

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>

#include "ftp/error.h"
#include "ftp/socket_platform.h"
#include "ftp/socket_sockaddr.h"

namespace qmx::ftp {

namespace {

// Socket marks "no handle" with -1, so INVALID_SOCKET must convert to exactly that value. This
// lets handles be cast both ways without a special case.
static_assert(sizeof(SOCKET) == sizeof(NativeSocket) && NativeSocket(INVALID_SOCKET) == -1);

struct ErrorText {
    int Code;
    const char* Text;
};

// Kept apart from the lookup table below because some codes are in both with different words:
// WSAEINVAL is "Invalid argument" here and "Bad value for ai_flags" there.
constexpr ErrorText ErrorTexts[] = {
    {WSAEINTR, "Interrupted system call"},
    {WSAEBADF, "Bad file descriptor"},
    {WSAEACCES, "Permission denied"},
    {WSAEFAULT, "Bad address"},
    {WSAEINVAL, "Invalid argument"},
    {WSAEMFILE, "Too many open files"},
    {WSAENOTSOCK, "Socket operation on non-socket"},
    {WSAEMSGSIZE, "Message too long"},
    {WSAEPROTONOSUPPORT, "Protocol not supported"},
    {WSAEAFNOSUPPORT, "Address family not supported by protocol"},
    {WSAEADDRINUSE, "Address already in use"},
    {WSAEADDRNOTAVAIL, "Cannot assign requested address"},
    {WSAENETDOWN, "Network is down"},
    {WSAENETUNREACH, "Network is unreachable"},
    {WSAENETRESET, "Network dropped connection on reset"},
    {WSAECONNABORTED, "Software caused connection abort"},
    {WSAECONNRESET, "Connection reset by peer"},
    {WSAENOBUFS, "No buffer space available"},
    {WSAENOTCONN, "Transport endpoint is not connected"},
    {WSAESHUTDOWN, "Cannot send after transport endpoint shutdown"},
    {WSAETIMEDOUT, "Connection timed out"},
    {WSAECONNREFUSED, "Connection refused"},
    {WSAEHOSTDOWN, "Host is down"},
    {WSAEHOSTUNREACH, "No route to host"},
    {WSASYSNOTREADY, "Network subsystem is unavailable"},
    {WSAVERNOTSUPPORTED, "Winsock 2.2 is not supported"},
    {WSANOTINITIALISED, "Winsock is not started"},
};

// getaddrinfo's errors, as gai_strerror words them on Linux.
constexpr ErrorText LookupErrorTexts[] = {
    {WSAHOST_NOT_FOUND, "Name or service not known"},
    {WSATRY_AGAIN, "Temporary failure in name resolution"},
    {WSANO_RECOVERY, "Non-recoverable failure in name resolution"},
    {WSANO_DATA, "No address associated with hostname"},
    {WSATYPE_NOT_FOUND, "Servname not supported for ai_socktype"},
    {WSAEAFNOSUPPORT, "ai_family not supported"},
    {WSAEINVAL, "Bad value for ai_flags"},
    {WSA_NOT_ENOUGH_MEMORY, "Memory allocation failure"},
};

// The table's length is deduced from the argument, so both tables share this search.
template <std::size_t N>
std::string TextOf(const ErrorText (&Table)[N], int Code) {
    for (const ErrorText& E : Table)
        if (E.Code == Code) return E.Text;
    // A code without an entry still gives a non-empty text, which ConnectOutcome relies on to tell
    // failure from success.
    return "Winsock error " + std::to_string(Code);
}

std::string Reason(int Code) { return TextOf(ErrorTexts, Code); }
// Reads the calling thread's last error, so call it before another Winsock call can replace that.
// In a throw expression it runs before unwinding closes any socket.
std::string LastReason() { return Reason(::WSAGetLastError()); }

SOCKET Handle(const Socket& S) { return SOCKET(S.Handle()); }

// getsockname and getpeername have the same signature, so one body serves both; Call only names
// the function in the message.
Address NameOf(const Socket& S, int(WSAAPI* Get)(SOCKET, sockaddr*, int*), const char* Call) {
    Address A;
    // Goes in as the capacity of Storage (128) and comes back as the size written, such as 16 for
    // an IPv4 address.
    int Length = sizeof A.Storage;
    if (Get(Handle(S), reinterpret_cast<sockaddr*>(A.Storage), &Length) == SOCKET_ERROR)
        throw ConnectionFault(std::string(Call) + " failed: " + LastReason());
    A.Length = std::uint32_t(Length);
    return A;
}

// Winsock takes lengths as int. A larger size is cut to INT_MAX, and SendAll's loop sends the
// rest: of 3,000,000,000 bytes the first call offers 2,147,483,647.
int Clamped(std::size_t Size) { return int(std::min<std::size_t>(Size, INT_MAX)); }

// Winsock 2.2, started by the first user and cleaned up after the last one.
class WinsockSession {
public:
    WinsockSession() {
        WSADATA Data;
        // WSAStartup returns its error directly instead of leaving it for WSAGetLastError. When
        // this throws, the destructor does not run, so no WSACleanup is made without its start.
        if (const int Rc = ::WSAStartup(MAKEWORD(2, 2), &Data); Rc != 0)
            throw ConnectionFault("Cannot start the network: " + Reason(Rc));
    }
    ~WinsockSession() { ::WSACleanup(); }
    // A copy would call WSACleanup a second time for a single start.
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;
};

}  // namespace

std::shared_ptr<void> HoldNetwork() {
    static std::mutex Mutex;
    // Weak, so that this static does not itself keep Winsock started. The mutex stops two threads,
    // such as a lookup and its caller, from each creating a session.
    static std::weak_ptr<WinsockSession> Current;
    std::lock_guard Lock(Mutex);
    std::shared_ptr<WinsockSession> Session = Current.lock();
    if (!Session) {
        // If starting fails, Current stays as it was and the next call tries again.
        Session = std::make_shared<WinsockSession>();
        Current = Session;
    }
    return Session;
}

std::vector<Address> ResolveNow(const std::string& Host, int Port) {
    // Held until the list has been read and freed, so the lookup also works when no socket is
    // open.
    const std::shared_ptr<void> Network = HoldNetwork();
    addrinfo Hints{};
    Hints.ai_family = AF_UNSPEC;
    // Asking for stream sockets only avoids getting the same address once per socket type.
    Hints.ai_socktype = SOCK_STREAM;
    addrinfo* List = nullptr;
    const int Rc = ::getaddrinfo(Host.c_str(), std::to_string(Port).c_str(), &Hints, &List);
    if (Rc != 0) throw FtpError("Host not found: " + Host + " (" + TextOf(LookupErrorTexts, Rc) + ")");
    return TakeAddresses(List, Host);
}

Socket ListenOn(Address Local) {
    // Port 0 makes bind pick a free port, which LocalAddress can then report. Local is a copy, so
    // the caller's address keeps its port.
    Local.SetPort(0);
    Socket S = platform::NewSocket(Local);
    // No other program may bind the same port and take the server's data connection.
    const BOOL Exclusive = TRUE;
    ::setsockopt(Handle(S), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&Exclusive),
                 sizeof Exclusive);
    // The exclusive option has to be set before bind to take effect. listen runs only if bind
    // succeeded, so the reason belongs to whichever call failed.
    if (::bind(Handle(S), Raw(Local), int(Local.Length)) == SOCKET_ERROR ||
        ::listen(Handle(S), 1) == SOCKET_ERROR)
        throw ConnectionFault("Cannot open a data port: " + LastReason());
    return S;
}

Address LocalAddress(const Socket& S) { return NameOf(S, ::getsockname, "getsockname"); }
Address PeerAddress(const Socket& S) { return NameOf(S, ::getpeername, "getpeername"); }

// The result is ignored: an error, or bytes that do not fit in the send buffer, go unnoticed. Use
// SendAll for bytes that must be sent.
void SendNow(const Socket& S, const std::string& Bytes) {
    if (S.IsOpen()) ::send(Handle(S), Bytes.data(), Clamped(Bytes.size()), 0);  // non-blocking already
}

namespace platform {

// select rather than WSAPoll: WSAPoll does not report a failed connection on older Windows.
bool Poll(NativeSocket S, Readiness For, std::chrono::milliseconds Timeout) {
    // select overwrites the sets it is given, so they are built anew for each call.
    fd_set Ready, Failed;
    FD_ZERO(&Ready);
    FD_ZERO(&Failed);
    FD_SET(SOCKET(S), &Ready);
    FD_SET(SOCKET(S), &Failed);  // a failed connection shows here
    const long Ms = long(Timeout.count());
    // Split into seconds and microseconds: 1500 ms becomes 1 and 500000. Zero returns at once,
    // which DeadlineWatch needs because it polls while holding its mutex.
    timeval Wait{Ms / 1000, Ms % 1000 * 1000};
    const int N = ::select(0, For == Readiness::Readable ? &Ready : nullptr,
                           For == Readiness::Writable ? &Ready : nullptr, &Failed, &Wait);
    if (N == SOCKET_ERROR) throw ConnectionFault("poll failed: " + LastReason());
    // True also when only Failed is set; the caller learns the error from its next call, such as
    // ConnectOutcome.
    return N > 0;
}

Socket NewSocket(const Address& For) {
    // Winsock must be running before WSASocketW, and the Socket that takes its own hold is only
    // made further down.
    const std::shared_ptr<void> Network = HoldNetwork();
    SOCKET S = ::WSASocketW(Family(For), SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    // Such a system rejects the no-inherit flag, so the socket is made without it and inheritance
    // is switched off afterwards.
    if (S == INVALID_SOCKET && ::WSAGetLastError() == WSAEINVAL) {  // Windows before 7 SP1
        S = ::WSASocketW(Family(For), SOCK_STREAM, IPPROTO_TCP, nullptr, 0, 0);
        if (S != INVALID_SOCKET) ::SetHandleInformation(reinterpret_cast<HANDLE>(S), HANDLE_FLAG_INHERIT, 0);
    }
    if (S == INVALID_SOCKET) throw ConnectionFault("Cannot create a socket: " + LastReason());
    // Owned from here on, so the throw below closes the handle.
    Socket Owned(static_cast<NativeSocket>(S));
    u_long NonBlocking = 1;
    if (::ioctlsocket(S, FIONBIO, &NonBlocking) == SOCKET_ERROR)
        throw ConnectionFault("Cannot create a socket: " + LastReason());
    return Owned;
}

bool StartConnect(const Socket& S, const Address& To, std::string& Why) {
    // ConnectTo tells the two false results apart by Why: empty means in progress, so it waits;
    // otherwise it tries the next address.
    Why.clear();
    if (::connect(Handle(S), Raw(To), int(To.Length)) == 0) return true;
    if (const int Error = ::WSAGetLastError(); Error != WSAEWOULDBLOCK) Why = Reason(Error);
    return false;
}

std::string ConnectOutcome(const Socket& S) {
    int Error = 0;
    int Length = sizeof Error;
    // SO_ERROR holds the result of the finished attempt. If the query itself fails, its own error
    // is reported instead.
    if (::getsockopt(Handle(S), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&Error), &Length) ==
        SOCKET_ERROR)
        Error = ::WSAGetLastError();
    return Error == 0 ? std::string() : Reason(Error);
}

Socket TryAccept(const Socket& Listener) {
    const SOCKET S = ::accept(Handle(Listener), nullptr, nullptr);
    if (S == INVALID_SOCKET) {
        const int Error = ::WSAGetLastError();
        // These three count as "nothing to accept yet"; WSAECONNRESET means a peer gave up before
        // it was accepted. AcceptOne sees the closed socket and waits on until its deadline.
        if (Error != WSAEWOULDBLOCK && Error != WSAECONNRESET && Error != WSAEINTR)
            throw ConnectionFault("Cannot accept the data connection: " + Reason(Error));
        return Socket();
    }
    Socket Owned(static_cast<NativeSocket>(S));
    ::SetHandleInformation(reinterpret_cast<HANDLE>(S), HANDLE_FLAG_INHERIT, 0);
    u_long NonBlocking = 1;  // taken over from the listener; said again to be sure
    if (::ioctlsocket(S, FIONBIO, &NonBlocking) == SOCKET_ERROR)
        throw ConnectionFault("Cannot accept the data connection: " + LastReason());
    return Owned;
}

// May take fewer bytes than offered; SendAll advances by the result and calls again. On -1 it
// waits until the socket is writable.
long TrySend(const Socket& S, const char* Data, std::size_t Size) {
    const int N = ::send(Handle(S), Data, Clamped(Size), 0);
    if (N != SOCKET_ERROR) return N;
    const int Error = ::WSAGetLastError();
    if (Error == WSAEWOULDBLOCK || Error == WSAEINTR) return -1;
    throw ConnectionFault("Connection lost: " + Reason(Error));
}

long TryReceive(const Socket& S, char* Buffer, std::size_t Size) {
    const int N = ::recv(Handle(S), Buffer, Clamped(Size), 0);
    // Zero passes through as the end of the stream, which ReceiveSome returns at once, while -1
    // makes it wait.
    if (N != SOCKET_ERROR) return N;
    const int Error = ::WSAGetLastError();
    if (Error == WSAEWOULDBLOCK || Error == WSAEINTR) return -1;
    throw ConnectionFault("Connection lost: " + Reason(Error));
}

void CloseSocket(NativeSocket S) { ::closesocket(SOCKET(S)); }

void ResetSocket(NativeSocket S) {
    // Linger on with a time of zero: closesocket then drops unsent data and resets the connection,
    // so the option must be set first.
    const linger Abortive{1, 0};
    ::setsockopt(SOCKET(S), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&Abortive), sizeof Abortive);
    ::closesocket(SOCKET(S));
}

// DeadlineWatch calls this from its own thread while a Socket still owns the handle. Closing it
// there would let the system reuse the value, and the owner would later close a stranger's socket.
void ShutdownSocket(NativeSocket S) { ::shutdown(SOCKET(S), SD_BOTH); }

}  // namespace platform

}  // namespace qmx::ftp
