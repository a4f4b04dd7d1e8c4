// What socket.cpp needs of the platform, one call at a time and never waiting: socket_posix.cpp and
// socket_win32.cpp. Errors are thrown as ConnectionFault with the platform's error turned into the same
// words on every platform.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "ftp/socket.h"

namespace qmx::ftp::platform {

enum class Readiness { Readable, Writable };

// Whether S becomes ready within Timeout (which may be 0). A connecting socket is writable once its
// connection is made or has failed.
bool Poll(NativeSocket S, Readiness For, std::chrono::milliseconds Timeout);

// A non-blocking TCP socket that no child process inherits.
Socket NewSocket(const Address& For);
// Starts connecting: true when connected at once, false while in progress; Why is set on failure.
bool StartConnect(const Socket& S, const Address& To, std::string& Why);
// The outcome of a connection in progress that has become writable: empty when made, else the reason.
std::string ConnectOutcome(const Socket& S);
// A connection waiting on the listener, or a closed socket when none is there yet.
Socket TryAccept(const Socket& Listener);
// Bytes sent or received, or -1 when the socket would block; 0 received means the end of the stream.
long TrySend(const Socket& S, const char* Data, std::size_t Size);
long TryReceive(const Socket& S, char* Buffer, std::size_t Size);

void CloseSocket(NativeSocket S);
void ResetSocket(NativeSocket S);  // SO_LINGER 0, then close
// Ends both directions of a connection without releasing the handle: any wait on it ends.
void ShutdownSocket(NativeSocket S);

}  // namespace qmx::ftp::platform
