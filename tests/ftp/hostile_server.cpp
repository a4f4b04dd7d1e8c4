/*
 * Plays a list of scripted steps to one client on a thread of its own. The constructor opens the
 * listening socket and starts the thread; Run accepts a single control connection and hands the
 * steps in order to Perform until one returns false. Waits go through WaitFor or Pause, which
 * check fStop in short slices, so the destructor can end them. Meanwhile the test follows progress
 * through the atomic step count and the mutex-guarded notes.
 */
#include "hostile_server.h"

#include "support/ftp_servers.h"

namespace qmxtest {

HostileServer::HostileServer(std::vector<Step> Script) {
    // Listening starts before the thread does, so fPort is set and a client can connect as soon as
    // the constructor returns.
    fListener = ListenLoopback(fPort, true);
    fThread = std::thread(&HostileServer::Run, this, std::move(Script));
}

HostileServer::~HostileServer() {
    fStop = true;
    // The thread uses the descriptors without a lock, so they are closed only after it has ended.
    fThread.join();
    CloseFd(fData);
    CloseFd(fDataListener);
    CloseFd(fControl);
    CloseFd(fListener);
}

std::vector<std::string> HostileServer::Seen() const {
    std::lock_guard Lock(fSeenMutex);
    return fSeen;
}

void HostileServer::Note(std::string What) {
    std::lock_guard Lock(fSeenMutex);
    fSeen.push_back(std::move(What));
}

// Waits in short slices until S is ready; false when the server is being destroyed.
bool HostileServer::WaitFor(Fd S, bool ForWriting) {
    while (!fStop)
        if (WaitReady(S, ForWriting, 20)) return true;
    return false;
}

bool HostileServer::SendAll(Fd S, const std::string& Bytes) {
    for (std::size_t Sent = 0; Sent < Bytes.size();) {
        if (!WaitFor(S, true)) return false;
        const long N = SendSome(S, Bytes.data() + Sent, Bytes.size() - Sent);
        if (N == SocketWouldBlock) continue;
        if (N <= 0) return false;
        // A send may take only part of the bytes; the next round goes on from there.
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
    if (!WaitFor(fListener, false)) return;
    fControl = AcceptOn(fListener, true);
    if (fControl == -1) return;
    for (const Step& S : Script) {
        if (!Perform(S)) break;
        // Counted only after success: Repeat and Hangup return false by design, so they end the
        // script uncounted.
        ++fStepsDone;
    }
    // The script is over: stay connected and silent until the client leaves or the test ends.
    char Buffer[4096];
    while (fControl != -1 && WaitFor(fControl, false)) {
        const long N = ReceiveSome(fControl, Buffer, sizeof Buffer);
        if (N != SocketWouldBlock && N <= 0) break;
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
            // Ends when a send fails or the server is being destroyed, hence the false below.
            while (SendAll(fControl, S.Text) && Pause(S.Interval)) {
            }
            return false;
        case Step::Await: {
            std::string Line;
            for (;;) {
                if (!WaitFor(fControl, false)) return false;
                const long N = ReceiveSome(fControl, Buffer, 1);  // one byte: stop right after the line
                if (N == SocketWouldBlock) continue;
                if (N <= 0) return false;
                if (Buffer[0] == '\n') break;
                // The line is noted without its line end: "PASV\r\n" becomes "PASV".
                if (Buffer[0] != '\r') Line += Buffer[0];
            }
            Note(Line);
            return true;
        }
        case Step::Pause:
            return Pause(S.Interval);
        case Step::Passive: {
            int Port = 0;
            fDataListener = ListenLoopback(Port, true);
            // The port travels as two decimal bytes, high one first: 50000 is sent as 195,80 (195
            // * 256 + 80). The listener is already open, so the client may connect at once.
            return SendAll(fControl, "227 Entering Passive Mode (127,0,0,1," + std::to_string(Port >> 8) +
                                         "," + std::to_string(Port & 0xff) + ")\r\n");
        }
        case Step::AcceptData:
            if (!WaitFor(fDataListener, false)) return false;
            fData = AcceptOn(fDataListener, true);
            return fData != -1;
        case Step::DataSay:
            return SendAll(fData, S.Text);
        case Step::DataRead:
            // Only the length of Text counts. A read takes up to a whole buffer, so more than that
            // length may be consumed.
            for (std::size_t Got = 0; Got < S.Text.size();) {
                if (!WaitFor(fData, false)) return false;
                const long N = ReceiveSome(fData, Buffer, sizeof Buffer);
                if (N == SocketWouldBlock) continue;
                if (N <= 0) return false;
                Got += std::size_t(N);
            }
            return true;
        case Step::DataDrain:
            for (;;) {
                if (!WaitFor(fData, false)) return false;
                const long N = ReceiveSome(fData, Buffer, sizeof Buffer);
                if (N > 0 || N == SocketWouldBlock) continue;
                // An end of data alone does not prove a normal close, so WasReset is asked as
                // well. However the connection ended, the step succeeds and the script goes on.
                const bool Reset = N == SocketReset || (N == 0 && WasReset(fData));
                Note(Reset ? "data reset" : N == 0 ? "data ended" : "data failed");
                CloseFd(fData);
                return true;
            }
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
