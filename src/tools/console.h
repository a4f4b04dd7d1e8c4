// The console as qmxcrypt uses it: terminal checks, echo switched off for the passphrase, binary
// standard streams and the progress line's erasure. console_posix.cpp and console_win32.cpp hold the
// platform's calls.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/secret.h"

namespace qmxcrypt::console {

// The program's arguments after its name, file names among them, as the file layer takes them: on Linux
// the bytes as they are; on Windows UTF-8 read from the wide command line (GetCommandLineW), so a name
// is never best-fitted into the ANSI code page and another file's name.
std::vector<std::string> Arguments(int argc, char** argv);

// Whether stdin / stderr is an interactive terminal (a console window on Windows).
bool StdinIsTerminal();
bool StderrIsTerminal();

// The standard streams carry bytes as they are: no line-end translation and no end of input at Ctrl-Z.
// Called once, before any input or output.
void UseBinaryStdio();

// Echo of the terminal on stdin is off while this lives, and restored on every way out, an interrupt
// included.
class NoEcho {
public:
    NoEcho();
    ~NoEcho();
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;
};

// One line typed on stdin as UTF-8, without its line end, read without any buffer that would keep a
// copy (on Windows as the console's wide characters, whatever its code page). Throws ToolError on a read
// error.
void ReadTerminalLine(qmx::Secret& Utf8);

// The environment variable Name as UTF-8 (on Windows read as wide characters, whatever the ANSI code
// page); false when it is not set.
bool EnvironmentText(const char* Name, qmx::Secret& Utf8);

// Erases the line of Width characters the cursor stands on, on stderr, and returns to its start.
void EraseLine(std::size_t Width);

}  // namespace qmxcrypt::console
