// The real FTP server as a child process of the test.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "support/ftp_servers.h"

extern char** environ;

namespace qmxtest {

namespace {

constexpr const char* kPython = "/usr/bin/python3";  // Debian's, which has pyftpdlib

// A hang-up counts as readable too: when the server ends without a word, the read that follows
// gives 0 and the wait is over at once.
bool Readable(int Fd, int Milliseconds) {
    pollfd P{Fd, POLLIN, 0};
    return ::poll(&P, 1, Milliseconds) > 0;
}

}  // namespace

// Starts the script with its standard input and output on two pipes, hands over the credentials
// and reads back one line, from which Started takes the port.
FtpServerProcess::FtpServerProcess(const std::filesystem::path& Home, const std::string& User,
                                   const std::string& Password, const std::string& Address) {
    int In[2], Out[2];
    // Close-on-exec leaves the child only its copies at 0 and 1. If it inherited In[1] as well,
    // its input would not end when the parent closes that pipe.
    if (::pipe2(In, O_CLOEXEC) < 0 || ::pipe2(Out, O_CLOEXEC) < 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, In[0], 0);
    posix_spawn_file_actions_adddup2(&Actions, Out[1], 1);
    const std::string Script = QMX_FTP_SERVER_SCRIPT, Folder = Home.string();
    char* Argv[] = {const_cast<char*>(kPython), const_cast<char*>(Script.c_str()),
                    const_cast<char*>(Folder.c_str()), const_cast<char*>(Address.c_str()), nullptr};
    pid_t Pid = -1;
    const int Rc = ::posix_spawn(&Pid, kPython, &Actions, nullptr, Argv, environ);
    posix_spawn_file_actions_destroy(&Actions);
    ::close(In[0]);
    ::close(Out[1]);
    if (Rc != 0) {
        ::close(In[1]);
        ::close(Out[0]);
        throw std::runtime_error("cannot start " + std::string(kPython));
    }
    // Set before Started is called, which needs it to stop the child when the line holds no port.
    fChild = Pid;
    // The credentials go through a pipe, never on the command line.
    const std::string Credentials = User + "\n" + Password + "\n";
    const bool Written =
        ::write(In[1], Credentials.data(), Credentials.size()) == ssize_t(Credentials.size());
    ::close(In[1]);
    // Each byte may take up to 10 seconds. A timeout or the end of the stream leaves the line as
    // it is; an empty one makes Started throw.
    std::string Line;
    char c;
    while (Written && Readable(Out[0], 10000) && ::read(Out[0], &c, 1) == 1 && c != '\n') Line += c;
    ::close(Out[0]);
    Started(Line);
}

// May be called again after the child is gone, since fChild is then -1. Waiting for the child also
// keeps it from staying behind as a zombie.
void FtpServerProcess::Stop() {
    if (fChild <= 0) return;
    ::kill(pid_t(fChild), SIGTERM);
    int Status;
    while (::waitpid(pid_t(fChild), &Status, 0) < 0 && errno == EINTR) {
    }
    fChild = -1;
}

}  // namespace qmxtest
