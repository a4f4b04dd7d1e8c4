#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "process.h"

namespace qmxtest {

namespace {

// The exit code in a raw status of std::system or waitpid; -1 when the program did not exit by itself.
int ExitCodeOf(int RawStatus) { return WIFEXITED(RawStatus) ? WEXITSTATUS(RawStatus) : -1; }

}  // namespace

std::string Quoted(const std::string& Text) {
    std::string Quoted = "'";  // built by appending: GCC 12 warns falsely on "'" + std::string&&
    Quoted += Text;
    return Quoted += "'";
}

int RunCommand(const std::string& CommandLine, const std::string& In, const std::string& Out,
               const std::string& Err, const std::string& Prefix) {
    const std::string Cmd =
        Prefix + CommandLine + " <" + Quoted(In) + " >" + Quoted(Out) + " 2>" + Quoted(Err);
    return ExitCodeOf(std::system(Cmd.c_str()));
}

int RunShellLine(const std::string& Line, const std::string& Out, const std::string& Err) {
    const std::string Cmd = "{ " + Line + " ; } >" + Quoted(Out) + " 2>" + Quoted(Err);
    return ExitCodeOf(std::system(Cmd.c_str()));
}

bool TerminalsCanBeDriven() { return true; }

int RunOnTerminal(const std::string& CommandLine, const std::vector<std::string>& Typed,
                  const std::string& Out, std::string& Shown) {
    const int Master = posix_openpt(O_RDWR | O_NOCTTY);
    if (Master < 0 || grantpt(Master) != 0 || unlockpt(Master) != 0) {
        Shown = "(no terminal)";
        return -1;
    }
    const std::string Slave = ptsname(Master);
    const std::string Shell = "exec " + CommandLine + " >" + Quoted(Out);
    const pid_t Pid = fork();
    if (Pid == 0) {
        setsid();
        const int Terminal = open(Slave.c_str(), O_RDWR);  // becomes the controlling terminal
        dup2(Terminal, 0);
        dup2(Terminal, 2);
        execl("/bin/sh", "sh", "-c", Shell.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Reads what the terminal shows until Enough holds or nothing comes for five seconds.
    const auto ReadUntil = [&](auto Enough) {
        while (!Enough()) {
            pollfd P{Master, POLLIN, 0};
            if (poll(&P, 1, 5000) <= 0) return;
            char Buffer[256];
            const ssize_t n = read(Master, Buffer, sizeof Buffer);
            if (n <= 0) return;  // the program has ended
            Shown.append(Buffer, std::size_t(n));
        }
    };
    std::size_t Prompts = 0;
    for (const std::string& Answer : Typed) {
        ++Prompts;
        ReadUntil([&] {
            std::size_t Count = 0;
            for (std::size_t At = 0; (At = Shown.find("Passphrase", At)) != std::string::npos; ++At) ++Count;
            return Count >= Prompts && Shown.size() >= 2 && Shown.compare(Shown.size() - 2, 2, ": ") == 0;
        });
        if (write(Master, Answer.data(), Answer.size()) != ssize_t(Answer.size())) break;
    }
    ReadUntil([] { return false; });
    close(Master);
    // A program still waiting for its terminal would hold the test for ever.
    int Status = 0;
    for (int Tries = 0; waitpid(Pid, &Status, WNOHANG) == 0; ++Tries) {
        if (Tries == 50) kill(Pid, SIGKILL);
        usleep(100000);
    }
    return ExitCodeOf(Status);
}

void SetEnv(const char* Name, const std::optional<std::string>& Value) {
    if (Value)
        setenv(Name, Value->c_str(), 1);
    else
        unsetenv(Name);
}

int ProcessId() { return int(getpid()); }

}  // namespace qmxtest
