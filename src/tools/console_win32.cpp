#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>  // after windows.h, whose types it uses

#include <cstdio>
#include <string>

#include "base/cp1252.h"
#include "base/utf16.h"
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

// UTF-16 units to UTF-8, a surrogate pair at a time. A lone surrogate becomes a byte that UTF-8 never
// holds, so that the text is refused as invalid rather than changed.
class Utf16Reader {
public:
    explicit Utf16Reader(qmx::Secret& Out) : fOut(Out) {}
    void Put(wchar_t Unit) {
        const bool High = Unit >= 0xD800 && Unit <= 0xDBFF, Low = Unit >= 0xDC00 && Unit <= 0xDFFF;
        if (fHigh != 0 && Low) {
            AppendUtf8(fOut, 0x10000 + ((char32_t(fHigh) - 0xD800) << 10) + (char32_t(Unit) - 0xDC00));
            fHigh = 0;
            return;
        }
        Finish();
        if (High)
            fHigh = Unit;
        else if (Low)
            fOut.push_back('\xFF');
        else
            AppendUtf8(fOut, char32_t(Unit));
    }
    void Finish() {
        if (fHigh != 0) fOut.push_back('\xFF');
        fHigh = 0;
    }

private:
    qmx::Secret& fOut;
    wchar_t fHigh = 0;
};

}  // namespace

// The narrow argv mingw hands main() went through the ANSI code page; the wide command line did not.
std::vector<std::string> Arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return {argv + (argc > 0), argv + argc};
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(qmx::NameFromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}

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

void ReadTerminalLine(qmx::Secret& Utf8) {
    const HANDLE In = GetStdHandle(STD_INPUT_HANDLE);
    Utf16Reader Text(Utf8);
    for (;;) {
        wchar_t Unit = 0;
        DWORD n = 0;
        if (!ReadConsoleW(In, &Unit, 1, &n, nullptr))
            throw ToolError("cannot read the passphrase: " + LastErrorText());
        // A line typed at the console ends in CR LF, both already read by the console: the LF is taken
        // with the CR, so that a second prompt does not begin with the end of the first line.
        if (n == 1 && Unit == L'\r') ReadConsoleW(In, &Unit, 1, &n, nullptr);
        if (n == 0 || Unit == L'\r' || Unit == L'\n') break;
        Text.Put(Unit);
    }
    Text.Finish();
}

bool EnvironmentText(const char* Name, qmx::Secret& Utf8) {
    std::wstring WideName;
    for (const char* p = Name; *p; ++p) WideName.push_back(wchar_t(*p));  // names are ASCII
    const DWORD Size = GetEnvironmentVariableW(WideName.c_str(), nullptr, 0);
    if (Size == 0) return GetLastError() != ERROR_ENVVAR_NOT_FOUND;
    qmx::Secret Units(std::size_t(Size) * sizeof(wchar_t));  // wiped when it goes
    auto* Wide = reinterpret_cast<wchar_t*>(Units.data());
    const DWORD Length = GetEnvironmentVariableW(WideName.c_str(), Wide, Size);
    Utf16Reader Text(Utf8);
    for (DWORD i = 0; i < Length && i < Size; ++i) Text.Put(Wide[i]);
    Text.Finish();
    return true;
}

// Escape sequences need a console mode that older Windows lack: blanks work everywhere.
void EraseLine(std::size_t Width) { std::fprintf(stderr, "\r%*s\r", int(Width), ""); }

}  // namespace qmxcrypt::console
