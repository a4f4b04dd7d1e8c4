#include "support/ftp_servers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <stdexcept>

extern char** environ;

namespace qmxtest {

namespace {

constexpr const char* kPython = "/usr/bin/python3";  // Debian's, which has pyftpdlib

bool Readable(int Fd, int Milliseconds) {
    pollfd P{Fd, POLLIN, 0};
    return ::poll(&P, 1, Milliseconds) > 0;
}

}  // namespace

int ListenLoopback(int& Port, bool NonBlocking) {
    const int Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (NonBlocking ? SOCK_NONBLOCK : 0), 0);
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t Len = sizeof A;
    if (Fd < 0 || ::bind(Fd, reinterpret_cast<sockaddr*>(&A), sizeof A) < 0 || ::listen(Fd, 4) < 0 ||
        ::getsockname(Fd, reinterpret_cast<sockaddr*>(&A), &Len) < 0) {
        if (Fd >= 0) ::close(Fd);
        throw std::runtime_error("cannot listen on loopback");
    }
    Port = ntohs(A.sin_port);
    return Fd;
}

TempDir::TempDir() {
    std::string Template = (std::filesystem::temp_directory_path() / "qmxftp-XXXXXX").string();
    if (!::mkdtemp(Template.data())) throw std::runtime_error("mkdtemp failed");
    fPath = Template;
}

TempDir::~TempDir() {
    std::error_code Ec;
    std::filesystem::remove_all(fPath, Ec);
}

FtpServerProcess::FtpServerProcess(const std::filesystem::path& Home, const std::string& User,
                                   const std::string& Password, const std::string& Address) {
    int In[2], Out[2];
    if (::pipe2(In, O_CLOEXEC) < 0 || ::pipe2(Out, O_CLOEXEC) < 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, In[0], 0);
    posix_spawn_file_actions_adddup2(&Actions, Out[1], 1);
    const std::string Script = QMX_FTP_SERVER_SCRIPT, Folder = Home.string();
    char* Argv[] = {const_cast<char*>(kPython), const_cast<char*>(Script.c_str()),
                    const_cast<char*>(Folder.c_str()), const_cast<char*>(Address.c_str()), nullptr};
    const int Rc = ::posix_spawn(&fPid, kPython, &Actions, nullptr, Argv, environ);
    posix_spawn_file_actions_destroy(&Actions);
    ::close(In[0]);
    ::close(Out[1]);
    if (Rc != 0) {
        ::close(In[1]);
        ::close(Out[0]);
        fPid = -1;
        throw std::runtime_error("cannot start " + std::string(kPython));
    }
    // The credentials go through a pipe, never on the command line.
    const std::string Credentials = User + "\n" + Password + "\n";
    const bool Written =
        ::write(In[1], Credentials.data(), Credentials.size()) == ssize_t(Credentials.size());
    ::close(In[1]);
    std::string Line;
    char c;
    while (Written && Readable(Out[0], 10000) && ::read(Out[0], &c, 1) == 1 && c != '\n') Line += c;
    ::close(Out[0]);
    fPort = std::atoi(Line.c_str());
    if (fPort <= 0) {
        Stop();
        throw std::runtime_error("the FTP test server did not start (is python3-pyftpdlib installed?)");
    }
}

FtpServerProcess::~FtpServerProcess() { Stop(); }

void FtpServerProcess::Stop() {
    if (fPid <= 0) return;
    ::kill(fPid, SIGTERM);
    int Status;
    while (::waitpid(fPid, &Status, 0) < 0 && errno == EINTR) {
    }
    fPid = -1;
}

ScriptedServer::ScriptedServer(std::vector<std::string> Replies, bool Flood) {
    fListener = ListenLoopback(fPort);
    fThread = std::thread(&ScriptedServer::Serve, this, std::move(Replies), Flood);
}

ScriptedServer::~ScriptedServer() {
    fStop = true;
    fThread.join();
    ::close(fListener);
}

void ScriptedServer::Serve(std::vector<std::string> Replies, bool Flood) {
    while (!fStop && !Readable(fListener, 20)) {
    }
    if (fStop) return;
    const int Fd = ::accept4(fListener, nullptr, nullptr, SOCK_CLOEXEC);
    if (Fd < 0) return;
    std::size_t Next = 0;
    auto SendNext = [&] {
        if (Next < Replies.size()) {
            const std::string Line = Replies[Next++] + "\r\n";
            ::send(Fd, Line.data(), Line.size(), MSG_NOSIGNAL);
        }
    };
    SendNext();
    const std::string Endless(4096, 'x');
    while (!fStop) {
        if (Flood && Next >= Replies.size()) {
            pollfd P{Fd, POLLOUT, 0};
            if (::poll(&P, 1, 20) > 0 && ::send(Fd, Endless.data(), Endless.size(), MSG_NOSIGNAL) < 0) break;
            continue;
        }
        if (!Readable(Fd, 20)) continue;
        char Buffer[512];
        const ssize_t N = ::recv(Fd, Buffer, sizeof Buffer, 0);
        if (N <= 0) break;
        for (ssize_t i = 0; i < N; ++i)
            if (Buffer[i] == '\n') SendNext();
    }
    ::close(Fd);
}

bool HasIpv6Loopback() {
    const int Fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in6 A{};
    A.sin6_family = AF_INET6;
    A.sin6_addr = in6addr_loopback;
    const bool Ok = Fd >= 0 && ::bind(Fd, reinterpret_cast<sockaddr*>(&A), sizeof A) == 0;
    if (Fd >= 0) ::close(Fd);
    return Ok;
}

int ClosedPort() {
    int Port = 0;
    ::close(ListenLoopback(Port));
    return Port;
}

std::string ThrowAwayPassword() {
    std::random_device Random;
    std::string Password = "pw-";
    for (int i = 0; i < 16; ++i) Password += "abcdefghijklmnopqrstuvwxyz0123456789"[Random() % 36];
    return Password;
}

}  // namespace qmxtest
