/*
 * Works the terminal on stdin through termios and one-byte read calls, with no stdio buffer
 * between. The settings to go back to and the earlier signal handlers lie in file-level variables,
 * since a signal handler is passed only the signal number. NoEcho fills them, and its destructor
 * and the handler restore from them, so one NoEcho at a time may live.
 */
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "cli.h"
#include "console.h"

namespace qmxcrypt::console {

namespace {

termios SavedTerminal;
constexpr int Interrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
void (*Previous[std::size(Interrupts)])(int);

// Raising the signal again under its default action ends the process by that signal, as if
// uncaught.
void RestoreTerminalAndRaise(int Signal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &SavedTerminal);
    std::signal(Signal, SIG_DFL);
    std::raise(Signal);
}

}  // namespace

std::vector<std::string> Arguments(int argc, char** argv) { return {argv + (argc > 0), argv + argc}; }

bool StdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }
bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

void UseBinaryStdio() {}  // POSIX streams translate nothing

NoEcho::NoEcho() {
    if (tcgetattr(STDIN_FILENO, &SavedTerminal) != 0) throw ToolError("cannot read the terminal settings");
    termios Quiet = SavedTerminal;
    Quiet.c_lflag &= ~tcflag_t(ECHO);
    // The handlers go in after the settings are saved and before echo goes off, so an interrupt in
    // between finds valid settings to restore.
    for (std::size_t i = 0; i < std::size(Interrupts); ++i)
        Previous[i] = std::signal(Interrupts[i], RestoreTerminalAndRaise);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &Quiet);
}

NoEcho::~NoEcho() {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &SavedTerminal);
    for (std::size_t i = 0; i < std::size(Interrupts); ++i) std::signal(Interrupts[i], Previous[i]);
}

void ReadTerminalLine(qmx::Secret& Utf8) {
    for (char c;;) {
        ssize_t n;
        while ((n = read(STDIN_FILENO, &c, 1)) < 0 && errno == EINTR) {
        }
        if (n < 0) throw ToolError(std::string("cannot read the passphrase: ") + std::strerror(errno));
        // End of input ends the line too; what was read before it stays in Utf8.
        if (n == 0 || c == '\n' || c == '\r') return;
        Utf8.push_back(c);
    }
}

bool EnvironmentText(const char* Name, qmx::Secret& Utf8) {
    const char* Value = std::getenv(Name);
    if (!Value) return false;
    Utf8.append(Value);
    return true;
}

void EraseLine(std::size_t) { std::fputs("\r\033[K", stderr); }

}  // namespace qmxcrypt::console
