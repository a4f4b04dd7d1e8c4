// The few socket operations the FTP client needs, each bounded by a deadline, on POSIX sockets or
// Winsock 2 (socket_posix.cpp, socket_win32.cpp). Sockets are non-blocking; every wait polls in short
// slices and calls a tick between them, through which the caller keeps its user interface alive and may
// abandon the wait by throwing. A tick may also take long (a modal box opened in it): the wait's
// deadline still holds, see WaitFor in socket.cpp.
//
// Failures are ConnectionFault (or FtpError for names that cannot be resolved) with the same texts on
// every platform ("Cannot connect: Connection refused", "Connection lost: Connection reset by peer").
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qmx::ftp {

using Clock = std::chrono::steady_clock;
using Tick = std::function<void()>;

// The platform's socket handle (a descriptor, or a Winsock SOCKET), -1 for none.
using NativeSocket = std::intptr_t;

// The network stack while someone uses it: on Windows WSAStartup on the first hold and WSACleanup when
// the last one lets go; nothing to do on POSIX. Every socket and every lookup holds it.
std::shared_ptr<void> HoldNetwork();

// An owned socket.
class Socket {
public:
    Socket() = default;
    explicit Socket(NativeSocket Handle) : fHandle(Handle), fNetwork(HoldNetwork()) {}
    Socket(Socket&& Other) noexcept : fHandle(Other.fHandle), fNetwork(std::move(Other.fNetwork)) {
        Other.fHandle = -1;
    }
    Socket& operator=(Socket&& Other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() { Close(); }

    NativeSocket Handle() const { return fHandle; }
    bool IsOpen() const { return fHandle != -1; }
    // Closes normally: the peer reads the end of the stream after every byte sent.
    void Close();
    // Closes with a reset (SO_LINGER 0): the peer sees the connection broken, not a complete stream.
    void Reset();

private:
    NativeSocket fHandle = -1;
    std::shared_ptr<void> fNetwork;
};

// A socket address (IPv4 or IPv6) with a port.
struct Address {
    alignas(8) unsigned char Storage[128] = {};  // the platform's sockaddr_storage
    std::uint32_t Length = 0;

    bool IsV6() const;
    std::string Numeric() const;  // the address without the port
    int Port() const;
    void SetPort(int Port);
};

// The lookup of a host name: the addresses of Host for TCP on Port, FtpError when there are none.
using Lookup = std::function<std::vector<Address>(const std::string& Host, int Port)>;
// The system's lookup, at once and without a time limit.
std::vector<Address> ResolveNow(const std::string& Host, int Port);

// Runs Look on a thread of its own while the caller waits with ticks until Deadline: the addresses, or
// FtpError when the name cannot be resolved or the deadline passes first. A lookup given up on ends on
// its own later, holding nothing of the caller but a copy of Look.
std::vector<Address> Resolve(const std::string& Host, int Port, Clock::time_point Deadline,
                             const Tick& OnTick, const Lookup& Look = ResolveNow);

// A connection to the first of the addresses that accepts one; ConnectionFault with the reason of the
// last attempt otherwise.
Socket ConnectTo(const std::vector<Address>& Addresses, Clock::time_point Deadline, const Tick& OnTick);

// A listening socket on the given local address with a port the system chooses.
Socket ListenOn(Address Local);
// Waits for one connection on a listening socket.
Socket AcceptOne(const Socket& Listener, Clock::time_point Deadline, const Tick& OnTick);

Address LocalAddress(const Socket& S);
Address PeerAddress(const Socket& S);

// Sends every byte; ConnectionFault on a time-out or error.
void SendAll(const Socket& S, const char* Data, std::size_t Size, Clock::time_point Deadline,
             const Tick& OnTick);
// Sends what the socket takes now, without waiting or failing: a last word before closing.
void SendNow(const Socket& S, const std::string& Bytes);
// Receives what is there, at least one byte; 0 means the peer closed the connection.
std::size_t ReceiveSome(const Socket& S, char* Buffer, std::size_t Size, Clock::time_point Deadline,
                        const Tick& OnTick);

}  // namespace qmx::ftp
