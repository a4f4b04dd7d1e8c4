// The few POSIX socket operations the FTP client needs, each bounded by a deadline. Sockets are
// non-blocking; every wait polls in short slices and calls a tick between them, through which the caller
// keeps its user interface alive and may abandon the wait by throwing.
#pragma once

#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace qmx::ftp {

using Clock = std::chrono::steady_clock;
using Tick = std::function<void()>;

// An owned socket descriptor.
class Socket {
public:
    Socket() = default;
    explicit Socket(int Fd) : fFd(Fd) {}
    Socket(Socket&& Other) noexcept : fFd(Other.fFd) { Other.fFd = -1; }
    Socket& operator=(Socket&& Other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() { Close(); }

    int Fd() const { return fFd; }
    bool IsOpen() const { return fFd >= 0; }
    void Close();

private:
    int fFd = -1;
};

struct Address {
    sockaddr_storage Storage{};
    socklen_t Length = 0;

    int Family() const { return Storage.ss_family; }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&Storage); }
    std::string Numeric() const;  // the address without the port
    int Port() const;
    void SetPort(int Port);
};

// The addresses of Host for TCP on Port; FtpError when the name cannot be resolved.
std::vector<Address> Resolve(const std::string& Host, int Port);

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
// Receives what is there, at least one byte; 0 means the peer closed the connection.
std::size_t ReceiveSome(const Socket& S, char* Buffer, std::size_t Size, Clock::time_point Deadline,
                        const Tick& OnTick);

}  // namespace qmx::ftp
