// Peers for the FTP tests: a real FTP server in a child process, a scripted server that says only
// what it is told (and then stays silent), and a temporary folder.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace qmxtest {

// A folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return fPath; }

private:
    std::filesystem::path fPath;
};

// pyftpdlib serving Home to one user on a loopback address. The destructor terminates it and waits for it.
class FtpServerProcess {
public:
    FtpServerProcess(const std::filesystem::path& Home, const std::string& User, const std::string& Password,
                     const std::string& Address = "127.0.0.1");
    ~FtpServerProcess();
    FtpServerProcess(const FtpServerProcess&) = delete;
    FtpServerProcess& operator=(const FtpServerProcess&) = delete;
    int Port() const { return fPort; }

private:
    void Stop();
    pid_t fPid = -1;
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
    int fListener = -1;
    int fPort = 0;
    std::atomic<bool> fStop{false};
    std::thread fThread;
};

// Whether this machine has the IPv6 loopback address.
bool HasIpv6Loopback();

// A listening socket on 127.0.0.1 with a port of the system's choosing, written to Port.
int ListenLoopback(int& Port, bool NonBlocking = false);

// A loopback port on which nothing listens.
int ClosedPort();

// A password that exists only for one test run.
std::string ThrowAwayPassword();

}  // namespace qmxtest
