// A scratch folder and a way to run the built qmxcrypt in it. Secrets reach the program through the
// environment of this process, never through its command line.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "process.h"
#include "support/files.h"

namespace qmxtest {

namespace fs = std::filesystem;

struct Result {
    int Status;
    std::string Out, Err;
};

class Qmxcrypt : public ::testing::Test {
protected:
    void SetUp() override {
        SetEnv("QMX_PASSPHRASE", std::nullopt);
        SetEnv("QMX_KEY_HEX", std::nullopt);
    }
    void TearDown() override {
        SetEnv("QMX_PASSPHRASE", std::nullopt);
        SetEnv("QMX_KEY_HEX", std::nullopt);
        // A test may have taken the folder's permissions away; the scratch folder is removed after this.
        fs::permissions(Dir, fs::perms::owner_all, fs::perm_options::add);
    }

    static void SetEnv(const char* Name, const std::optional<std::string>& Value) {
        qmxtest::SetEnv(Name, Value);
    }

    // A path in the scratch folder, and the same quoted as one argument of a command line.
    std::string Path(const std::string& Name) const { return (Dir / Name).string(); }
    std::string Arg(const std::string& Name) const { return Quoted(Path(Name)); }

    void Write(const std::string& Name, const std::string& Data) const { WriteFile(Path(Name), Data); }
    std::string Read(const std::string& Name) const { return ReadFile(Path(Name)); }

    // Runs qmxcrypt with Args; Prefix is shell text run before it in the same shell (limits, a user;
    // POSIX only).
    Result Run(const std::string& Args, const std::string& Stdin = "", const std::string& Prefix = "") const {
        Write("stdin", Stdin);
        const int Status = RunCommand(Quoted(QMXCRYPT_PATH) + " " + Args, Path("stdin"), Path("stdout"),
                                      Path("stderr"), Prefix);
        return {Status, Read("stdout"), Read("stderr")};
    }

    // Runs a shell line in which QMXCRYPT stands for the program, stdout and stderr captured (POSIX).
    Result RunShell(std::string Line) const {
        for (std::size_t At; (At = Line.find("QMXCRYPT")) != std::string::npos;)
            Line.replace(At, 8, Quoted(QMXCRYPT_PATH));
        const int Status = RunShellLine(Line, Path("stdout"), Path("stderr"));
        return {Status, Read("stdout"), Read("stderr")};
    }

    // Runs qmxcrypt with a terminal as stdin and stderr, typing each of Typed after the next prompt.
    // Err holds what the terminal showed. Only where TerminalsCanBeDriven().
    Result RunOnTerminal(const std::string& Args, const std::vector<std::string>& Typed) const {
        std::string Shown;
        const int Status =
            qmxtest::RunOnTerminal(Quoted(QMXCRYPT_PATH) + " " + Args, Typed, Path("stdout"), Shown);
        return {Status, Read("stdout"), Shown};
    }

    ScratchDir Scratch{"qmxcrypt-test"};
    const fs::path& Dir = Scratch.Root();
};

}  // namespace qmxtest
