// A scratch folder and a way to run the built qmxcrypt in it. Secrets reach the program through the
// environment of this process, never through its command line.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace qmxtest {

namespace fs = std::filesystem;

struct Result {
    int Status;
    std::string Out, Err;
};

class Qmxcrypt : public ::testing::Test {
protected:
    void SetUp() override {
        static int Counter = 0;
        Dir = fs::temp_directory_path() /
              ("qmxcrypt_test_" + std::to_string(getpid()) + "_" + std::to_string(Counter++));
        fs::create_directories(Dir);
        SetEnv("QMX_PASSPHRASE", std::nullopt);
        SetEnv("QMX_KEY_HEX", std::nullopt);
    }
    void TearDown() override {
        SetEnv("QMX_PASSPHRASE", std::nullopt);
        SetEnv("QMX_KEY_HEX", std::nullopt);
        fs::permissions(Dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(Dir);
    }

    static void SetEnv(const char* Name, const std::optional<std::string>& Value) {
        if (Value)
            setenv(Name, Value->c_str(), 1);
        else
            unsetenv(Name);
    }

    // A path in the scratch folder, single-quoted for the shell.
    std::string Path(const std::string& Name) const { return (Dir / Name).string(); }
    std::string Arg(const std::string& Name) const {
        std::string Quoted = "'";  // built by appending: GCC 12 warns falsely on "'" + std::string&&
        Quoted += Path(Name);
        return Quoted += "'";
    }

    void Write(const std::string& Name, const std::string& Data) const {
        std::ofstream(Path(Name), std::ios::binary) << Data;
    }
    std::string Read(const std::string& Name) const {
        std::ifstream In(Path(Name), std::ios::binary);
        std::ostringstream Data;
        Data << In.rdbuf();
        return Data.str();
    }

    // Runs qmxcrypt with Args; Prefix is shell text run before it in the same shell (limits, a user).
    Result Run(const std::string& Args, const std::string& Stdin = "", const std::string& Prefix = "") const {
        Write("stdin", Stdin);
        const std::string Cmd = Prefix + "'" QMXCRYPT_PATH "' " + Args + " <" + Arg("stdin") + " >" +
                                Arg("stdout") + " 2>" + Arg("stderr");
        const int Raw = std::system(Cmd.c_str());
        return {WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1, Read("stdout"), Read("stderr")};
    }

    fs::path Dir;
};

}  // namespace qmxtest
