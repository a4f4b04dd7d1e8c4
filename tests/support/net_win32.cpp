/*
 * Gives the peers their socket calls over Winsock. The functions that create a socket call
 * StartWinsock first; the others work on sockets those returned and need no start of their own.
 * Outcome reads WSAGetLastError right after the call, before another Winsock call can change it.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <climits>
#include <stdexcept>

#include "support/net.h"

namespace qmxtest {

namespace {

// Winsock for the whole test run.
void StartWinsock() {
    // A function's static is set once, so WSAStartup runs on the first call only and later calls
    // see its stored result.
    static const bool Started = [] {
        WSADATA Data;
        return ::WSAStartup(MAKEWORD(2, 2), &Data) == 0;
    }();
    if (!Started) throw std::runtime_error("WSAStartup failed");
}

sockaddr_in Loopback(int Port) {
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    A.sin_port = htons(u_short(Port));
    return A;
}

long Outcome(int N) {
    if (N != SOCKET_ERROR) return N;
    const int Error = ::WSAGetLastError();
    if (Error == WSAEWOULDBLOCK || Error == WSAEINTR) return SocketWouldBlock;
    return Error == WSAECONNRESET ? SocketReset : SocketFailed;
}

void SetNonBlocking(SOCKET S, bool NonBlocking) {
    u_long On = NonBlocking ? 1 : 0;
    ::ioctlsocket(S, FIONBIO, &On);
}

// Winsock takes lengths as int; a larger size is cut to INT_MAX, so the caller sees a partial
// count.
int Clamped(std::size_t Size) { return Size > INT_MAX ? INT_MAX : int(Size); }

}  // namespace

Fd ListenLoopback(int& Port, bool NonBlocking) {
    StartWinsock();
    const SOCKET S = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in A = Loopback(0);
    int Len = sizeof A;
    if (S == INVALID_SOCKET || ::bind(S, reinterpret_cast<sockaddr*>(&A), sizeof A) != 0 ||
        ::listen(S, 4) != 0 || ::getsockname(S, reinterpret_cast<sockaddr*>(&A), &Len) != 0) {
        if (S != INVALID_SOCKET) ::closesocket(S);
        throw std::runtime_error("cannot listen on loopback");
    }
    SetNonBlocking(S, NonBlocking);
    Port = ntohs(A.sin_port);
    return Fd(S);
}

Fd ConnectLoopback(int Port) {
    StartWinsock();
    const SOCKET S = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    const sockaddr_in A = Loopback(Port);
    if (S != INVALID_SOCKET && ::connect(S, reinterpret_cast<const sockaddr*>(&A), sizeof A) == 0)
        return Fd(S);
    if (S != INVALID_SOCKET) ::closesocket(S);
    return -1;
}

Fd AcceptOn(Fd Listener, bool NonBlocking) {
    const SOCKET S = ::accept(SOCKET(Listener), nullptr, nullptr);
    if (S == INVALID_SOCKET) return -1;
    // An accepted socket takes over the listener's mode, so it is set either way, not only when
    // non-blocking is asked for.
    SetNonBlocking(S, NonBlocking);
    return Fd(S);
}

bool WaitReady(Fd S, bool ForWriting, int Milliseconds) {
    fd_set Ready, Failed;
    FD_ZERO(&Ready);
    FD_ZERO(&Failed);
    FD_SET(SOCKET(S), &Ready);
    FD_SET(SOCKET(S), &Failed);
    // Whole seconds, and the rest in microseconds: 1500 ms gives 1 s and 500000 us.
    timeval Wait{Milliseconds / 1000, Milliseconds % 1000 * 1000};
    // Winsock ignores the first argument. A timeout (0) and SOCKET_ERROR (-1) both give false.
    return ::select(0, ForWriting ? nullptr : &Ready, ForWriting ? &Ready : nullptr, &Failed, &Wait) > 0;
}

long SendSome(Fd S, const char* Data, std::size_t Size) {
    return Outcome(::send(SOCKET(S), Data, Clamped(Size), 0));
}

long ReceiveSome(Fd S, char* Buffer, std::size_t Size) {
    return Outcome(::recv(SOCKET(S), Buffer, Clamped(Size), 0));
}

// The byte goes to the peer if the connection still takes data, so call this only once the stream
// has ended.
bool WasReset(Fd S) { return SendSome(S, "?", 1) == SocketReset; }

void CloseFd(Fd& S) {
    if (S != -1) ::closesocket(SOCKET(S));
    S = -1;
}

bool HasIpv6Loopback() {
    StartWinsock();
    const SOCKET S = ::socket(AF_INET6, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in6 A{};
    A.sin6_family = AF_INET6;
    A.sin6_addr = in6addr_loopback;
    const bool Ok = S != INVALID_SOCKET && ::bind(S, reinterpret_cast<sockaddr*>(&A), sizeof A) == 0;
    if (S != INVALID_SOCKET) ::closesocket(S);
    return Ok;
}

}  // namespace qmxtest
