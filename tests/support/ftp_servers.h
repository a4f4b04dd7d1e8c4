// Peers for the FTP tests: a real FTP server in a child process and a scripted server that says only
// what it is told (and then stays silent).
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/net.h"

namespace qmxtest {

// pyftpdlib serving Home to one user on a loopback address. The destructor terminates it and waits for it.
// On Linux it is a child process (ftp_server_process_posix.cpp). A Windows test under Wine cannot start a
// Linux program, so it asks the broker that runs the test (ftp_server_broker.py, named by the environment
// variable QMX_FTP_SERVER_BROKER) to start and stop the server for it (ftp_server_process_win32.cpp).
// Either way the server deletes an upload that ends broken off, as servers set up that way do, so a test
// sees what the server took for a complete file.
class FtpServerProcess {
public:
    FtpServerProcess(const std::filesystem::path& Home, const std::string& User, const std::string& Password,
                     const std::string& Address = "127.0.0.1");
    ~FtpServerProcess();
    FtpServerProcess(const FtpServerProcess&) = delete;
    FtpServerProcess& operator=(const FtpServerProcess&) = delete;
    int Port() const { return fPort; }

private:
    void Started(const std::string& PortLine);  // takes the port the server announced, or stops it
    void Stop();
    std::intptr_t fChild = -1;  // the process ID, or the connection to the broker
    int fPort = 0;
};

// Accepts one connection on 127.0.0.1, sends Replies[0] at once and each further reply after a command
// line arrives; when they run out it keeps the connection open and says nothing. With Flood it sends an
// endless line after the replies instead.
class ScriptedServer {
public:
    explicit ScriptedServer(std::vector<std::string> Replies, bool Flood = false);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;
    int Port() const { return fPort; }

private:
    void Serve(std::vector<std::string> Replies, bool Flood);
    Fd fListener = -1;
    int fPort = 0;
    std::atomic<bool> fStop{false};
    std::thread fThread;
};

// A loopback port on which nothing listens.
int ClosedPort();

// A file that opens but cannot be read (a process's memory, read from address 0), or an empty name when
// the system has none.
std::string UnreadableFile();

// A password that exists only for one test run.
std::string ThrowAwayPassword();

}  // namespace qmxtest
