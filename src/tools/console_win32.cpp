#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "cli.h"
#include "console.h"

namespace qmxcrypt::console {

namespace {

// A handle is a terminal when it is a console: character devices such as NUL are not.
bool IsConsole(DWORD Which) {
    DWORD Mode;
    return GetConsoleMode(GetStdHandle(Which), &Mode) != 0;
}

DWORD SavedMode;

// Ctrl-C, Ctrl-Break or a closing window while the passphrase is typed: echo back on, then the
// default handling (the end of the program).
BOOL WINAPI RestoreEcho(DWORD) {
    SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), SavedMode);
    return FALSE;
}

std::string LastErrorText() {
    char Text[256] = {};
    const DWORD Error = GetLastError();
    if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, Error, 0, Text,
                        sizeof Text, nullptr))
        return "error " + std::to_string(Error);
    std::string Message = Text;
    while (!Message.empty() && (Message.back() == '\n' || Message.back() == '\r' || Message.back() == '.'))
        Message.pop_back();
    return Message;
}

}  // namespace

void GuardProcess() {}  // Windows has neither file-size signals nor core files

bool StdinIsTerminal() { return IsConsole(STD_INPUT_HANDLE); }
bool StderrIsTerminal() { return IsConsole(STD_ERROR_HANDLE); }

void UseBinaryStdio() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);  // messages end in "\n" on every system
}

NoEcho::NoEcho() {
    const HANDLE In = GetStdHandle(STD_INPUT_HANDLE);
    if (!GetConsoleMode(In, &SavedMode)) throw ToolError("cannot read the terminal settings");
    SetConsoleCtrlHandler(RestoreEcho, TRUE);
    SetConsoleMode(In, SavedMode & ~DWORD(ENABLE_ECHO_INPUT));
    FlushConsoleInputBuffer(In);  // what was typed ahead is dropped
}

NoEcho::~NoEcho() {
    SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), SavedMode);
    SetConsoleCtrlHandler(RestoreEcho, FALSE);
}

bool ReadTerminalByte(char& Byte) {
    const HANDLE In = GetStdHandle(STD_INPUT_HANDLE);
    DWORD n = 0;
    if (!ReadFile(In, &Byte, 1, &n, nullptr)) throw ToolError("cannot read the passphrase: " + LastErrorText());
    // A line typed at the console ends in CR LF, both already read by the console: the LF is taken
    // with the CR, so that a second prompt does not begin with the end of the first line.
    if (n == 1 && Byte == '\r') {
        char Lf;
        DWORD m;
        ReadFile(In, &Lf, 1, &m, nullptr);
    }
    return n == 1;
}

// Escape sequences need a console mode that older Windows lack: blanks work everywhere.
void EraseLine(std::size_t Width) { std::fprintf(stderr, "\r%*s\r", int(Width), ""); }

}  // namespace qmxcrypt::console
