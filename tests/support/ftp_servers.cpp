/*
 * Plays scripted replies to a single client on a thread of its own, and checks and ends the real
 * FTP server. ScriptedServer listens before its thread starts, so the port is known once the
 * constructor returns. The thread waits at most 20 ms at a time and looks at fStop between waits;
 * the destructor sets that flag, joins the thread and only then closes the listener it uses.
 */
#include "support/ftp_servers.h"

#include <cstdlib>
#include <random>
#include <stdexcept>

namespace qmxtest {

namespace {

std::string RandomText(std::size_t Length) {
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device Random;
    std::string Text;
    for (std::size_t i = 0; i < Length; ++i) Text += Letters[Random() % (sizeof Letters - 1)];
    return Text;
}

}  // namespace

void FtpServerProcess::Started(const std::string& PortLine) {
    fPort = std::atoi(PortLine.c_str());
    // atoi gives 0 for an empty or non-numeric line, so both count as a failed start. Stop is
    // called here because a constructor that throws gets no destructor call.
    if (fPort <= 0) {
        Stop();
        throw std::runtime_error("the FTP test server did not start (is python3-pyftpdlib installed?)");
    }
}

FtpServerProcess::~FtpServerProcess() { Stop(); }

ScriptedServer::ScriptedServer(std::vector<std::string> Replies, bool Flood) {
    fListener = ListenLoopback(fPort);
    fThread = std::thread(&ScriptedServer::Serve, this, std::move(Replies), Flood);
}

ScriptedServer::~ScriptedServer() {
    fStop = true;
    fThread.join();
    CloseFd(fListener);
}

void ScriptedServer::Serve(std::vector<std::string> Replies, bool Flood) {
    while (!fStop && !WaitReady(fListener, false, 20)) {
    }
    if (fStop) return;
    Fd S = AcceptOn(fListener, false);
    if (S == -1) return;
    std::size_t Next = 0;
    auto SendNext = [&] {
        if (Next < Replies.size()) {
            const std::string Line = Replies[Next++] + "\r\n";
            SendSome(S, Line.data(), Line.size());
        }
    };
    SendNext();
    const std::string Endless(4096, 'x');
    while (!fStop) {
        if (Flood && Next >= Replies.size()) {
            // Only a reset (-2) or a failure (-3) is below SocketWouldBlock (-1); a full buffer is
            // tried again.
            if (WaitReady(S, true, 20) && SendSome(S, Endless.data(), Endless.size()) < SocketWouldBlock)
                break;
            continue;
        }
        if (!WaitReady(S, false, 20)) continue;
        char Buffer[512];
        const long N = ReceiveSome(S, Buffer, sizeof Buffer);
        if (N == SocketWouldBlock) continue;
        if (N <= 0) break;
        // Line feeds are counted, not reads: two commands arriving in one read get two replies.
        for (long i = 0; i < N; ++i)
            if (Buffer[i] == '\n') SendNext();
    }
    CloseFd(S);
}

int ClosedPort() {
    int Port = 0;
    Fd S = ListenLoopback(Port);
    CloseFd(S);
    return Port;
}

std::string UnreadableFile() {
    for (const char* Name : {"/proc/self/mem", "Z:/proc/self/mem"}) {  // Linux, and Linux under Wine
        std::error_code Ec;
        if (std::filesystem::exists(Name, Ec)) return Name;
    }
    return {};
}

std::string ThrowAwayPassword() { return "pw-" + RandomText(16); }

}  // namespace qmxtest
