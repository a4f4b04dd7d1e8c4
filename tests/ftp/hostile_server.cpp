#include "hostile_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "support/ftp_servers.h"

namespace qmxtest {

namespace {

void CloseFd(int& Fd) {
    if (Fd >= 0) ::close(Fd);
    Fd = -1;
}

}  // namespace

HostileServer::HostileServer(std::vector<Step> Script) {
    fListener = ListenLoopback(fPort, true);
    fThread = std::thread(&HostileServer::Run, this, std::move(Script));
}

HostileServer::~HostileServer() {
    fStop = true;
    fThread.join();
    CloseFd(fData);
    CloseFd(fDataListener);
    CloseFd(fControl);
    CloseFd(fListener);
}

// Waits in short slices for Events on Fd; false when the server is being destroyed or the peer is gone.
bool HostileServer::WaitFor(int Fd, short Events) {
    while (!fStop) {
        pollfd P{Fd, Events, 0};
        if (::poll(&P, 1, 20) > 0) return (P.revents & (POLLERR | POLLNVAL)) == 0 || (P.revents & POLLIN);
    }
    return false;
}

bool HostileServer::SendAll(int Fd, const std::string& Bytes) {
    for (std::size_t Sent = 0; Sent < Bytes.size();) {
        if (!WaitFor(Fd, POLLOUT)) return false;
        const ssize_t N = ::send(Fd, Bytes.data() + Sent, Bytes.size() - Sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (N < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (N <= 0) return false;
        Sent += std::size_t(N);
    }
    return true;
}

bool HostileServer::Pause(std::chrono::milliseconds Interval) {
    const auto Until = std::chrono::steady_clock::now() + Interval;
    while (!fStop && std::chrono::steady_clock::now() < Until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !fStop;
}

void HostileServer::Run(std::vector<Step> Script) {
    if (!WaitFor(fListener, POLLIN)) return;
    fControl = ::accept4(fListener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fControl < 0) return;
    for (const Step& S : Script)
        if (!Perform(S)) break;
    // The script is over: stay connected and silent until the client leaves or the test ends.
    char Buffer[4096];
    while (fControl >= 0 && WaitFor(fControl, POLLIN) && ::recv(fControl, Buffer, sizeof Buffer, 0) > 0) {
    }
}

bool HostileServer::Perform(const Step& S) {
    char Buffer[4096];
    switch (S.What) {
        case Step::Say:
            return SendAll(fControl, S.Text);
        case Step::Drip:
            for (char c : S.Text)
                if (!SendAll(fControl, std::string(1, c)) || !Pause(S.Interval)) return false;
            return true;
        case Step::Repeat:
            while (SendAll(fControl, S.Text) && Pause(S.Interval)) {
            }
            return false;
        case Step::Await:
            for (;;) {
                if (!WaitFor(fControl, POLLIN)) return false;
                const ssize_t N = ::recv(fControl, Buffer, 1, 0);  // one byte: stop right after the line
                if (N < 0 && (errno == EAGAIN || errno == EINTR)) continue;
                if (N <= 0) return false;
                if (Buffer[0] == '\n') return true;
            }
        case Step::Passive: {
            int Port = 0;
            fDataListener = ListenLoopback(Port, true);
            return SendAll(fControl, "227 Entering Passive Mode (127,0,0,1," + std::to_string(Port >> 8) +
                                         "," + std::to_string(Port & 0xff) + ")\r\n");
        }
        case Step::AcceptData:
            if (!WaitFor(fDataListener, POLLIN)) return false;
            fData = ::accept4(fDataListener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            return fData >= 0;
        case Step::DataSay:
            return SendAll(fData, S.Text);
        case Step::DataRead:
            for (std::size_t Got = 0; Got < S.Text.size();) {
                if (!WaitFor(fData, POLLIN)) return false;
                const ssize_t N = ::recv(fData, Buffer, sizeof Buffer, 0);
                if (N < 0 && (errno == EAGAIN || errno == EINTR)) continue;
                if (N <= 0) return false;
                Got += std::size_t(N);
            }
            return true;
        case Step::DataHangup:
            CloseFd(fData);
            return true;
        case Step::Hangup:
            CloseFd(fData);
            CloseFd(fControl);
            return false;
    }
    return false;
}

}  // namespace qmxtest
