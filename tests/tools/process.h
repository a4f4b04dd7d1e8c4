// The platform's side of running qmxcrypt from the tests (process_posix.cpp, process_win32.cpp).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qmxtest {

// Text as one argument of a command line: single quotes for the POSIX shell, double quotes on Windows.
std::string Quoted(const std::string& Text);

// Runs CommandLine (the program's quoted path and its arguments) with stdin read from the file In and
// stdout and stderr written to the files Out and Err. Prefix is shell text run before it in the same
// shell (limits, another user; POSIX only). The exit status, or -1 when the program did not exit.
int RunCommand(const std::string& CommandLine, const std::string& In, const std::string& Out,
               const std::string& Err, const std::string& Prefix = "");

// Runs a POSIX shell line with stdout and stderr written to the files Out and Err.
int RunShellLine(const std::string& Line, const std::string& Out, const std::string& Err);

// Whether the tests can drive a terminal for a program here (a pseudo-terminal on Linux).
bool TerminalsCanBeDriven();
// Runs CommandLine with a terminal as stdin and stderr, typing each of Typed after the next
// "Passphrase...: " prompt, stdout written to the file Out; Shown gets what the terminal showed.
int RunOnTerminal(const std::string& CommandLine, const std::vector<std::string>& Typed,
                  const std::string& Out, std::string& Shown);

void SetEnv(const char* Name, const std::optional<std::string>& Value);
int ProcessId();

}  // namespace qmxtest
