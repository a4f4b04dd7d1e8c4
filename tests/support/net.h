// The few socket calls of the test peers (the scripted servers, the server broker's client), on POSIX
// sockets or Winsock (net_posix.cpp, net_win32.cpp), so the peers themselves are written once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qmxtest {

// A socket of the test peers; -1 for none.
using Fd = std::intptr_t;

// Results of SendSome and ReceiveSome besides a byte count (0 received: the peer ended the stream).
constexpr long SocketWouldBlock = -1;
constexpr long SocketReset = -2;   // the peer reset the connection
constexpr long SocketFailed = -3;  // any other error

// A listening socket on 127.0.0.1 with a port of the system's choosing, written to Port.
Fd ListenLoopback(int& Port, bool NonBlocking = false);
// A connection to 127.0.0.1:Port (blocking), -1 when none could be made.
Fd ConnectLoopback(int Port);
// A waiting connection (non-blocking when asked), -1 when there is none.
Fd AcceptOn(Fd Listener, bool NonBlocking);
// Whether S is readable (or writable) within Milliseconds; an error or a hang-up counts as ready.
bool WaitReady(Fd S, bool ForWriting, int Milliseconds);
long SendSome(Fd S, const char* Data, std::size_t Size);
long ReceiveSome(Fd S, char* Buffer, std::size_t Size);
// After ReceiveSome gave 0: whether the peer in fact reset the connection. Winsock under Wine reports a
// reset as the end of the stream; a byte sent then fails at once after a reset only. On POSIX the reset
// has been reported already, and nothing is sent.
bool WasReset(Fd S);
// Closes S and sets it to -1.
void CloseFd(Fd& S);

// Whether this machine has the IPv6 loopback address.
bool HasIpv6Loopback();

}  // namespace qmxtest
