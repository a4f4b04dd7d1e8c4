// What tests that touch files and programs need, written once: a scratch folder, a file read or written
// whole, and a command run through the shell with its output captured.
#pragma once

#include <filesystem>
#include <string>

namespace qmxtest {

// A new empty folder under the system's temporary folder, removed with its contents on destruction.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& Prefix = "qmx-test");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Root() const { return Dir; }
    std::string Path(const std::string& Name) const { return (Dir / Name).string(); }

private:
    std::filesystem::path Dir;
};

// The bytes of a file, whole; empty when it cannot be opened.
std::string ReadFile(const std::filesystem::path& Path);
// Replaces the file with Bytes.
void WriteFile(const std::filesystem::path& Path, const std::string& Bytes);

struct CommandResult {
    int ExitCode;  // -1 when the command did not end by itself
    std::string Out, Err;
};

// Runs CommandLine through the shell with Stdin as its input, in Scratch (which keeps the captured
// streams as stdin, stdout and stderr).
CommandResult RunCommand(const ScratchDir& Scratch, const std::string& CommandLine, const std::string& Stdin = "");

// The exit code in a raw status of std::system (platform file).
int ExitCodeOf(int RawStatus);

}  // namespace qmxtest
