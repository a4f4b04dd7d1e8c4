// What tests that touch files need, written once: a scratch folder and a file read or written whole.
// Programs are run by tests/tools/process.h.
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

}  // namespace qmxtest
