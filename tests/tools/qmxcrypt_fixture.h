// A scratch folder and a way to run the built qmxcrypt in it. Secrets reach the program through the
// environment of this process, never through its command line.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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

    // Runs a shell line in which QMXCRYPT stands for the program, stdout and stderr captured.
    Result RunShell(std::string Line) const {
        for (std::size_t At; (At = Line.find("QMXCRYPT")) != std::string::npos;)
            Line.replace(At, 8, "'" QMXCRYPT_PATH "'");
        const std::string Cmd = "{ " + Line + " ; } >" + Arg("stdout") + " 2>" + Arg("stderr");
        const int Raw = std::system(Cmd.c_str());
        return {WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1, Read("stdout"), Read("stderr")};
    }

    // Runs qmxcrypt with a terminal as stdin and stderr, typing each of Typed after the next prompt.
    // Err holds what the terminal showed.
    Result RunOnTerminal(const std::string& Args, const std::vector<std::string>& Typed) const {
        const int Master = posix_openpt(O_RDWR | O_NOCTTY);
        if (Master < 0 || grantpt(Master) != 0 || unlockpt(Master) != 0) return {-1, "", "(no terminal)"};
        const std::string Slave = ptsname(Master);
        const std::string Shell = "exec '" QMXCRYPT_PATH "' " + Args + " >" + Arg("stdout");
        const pid_t Pid = fork();
        if (Pid == 0) {
            setsid();
            const int Terminal = open(Slave.c_str(), O_RDWR);  // becomes the controlling terminal
            dup2(Terminal, 0);
            dup2(Terminal, 2);
            execl("/bin/sh", "sh", "-c", Shell.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        std::string Shown;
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
        return {WIFEXITED(Status) ? WEXITSTATUS(Status) : -1, Read("stdout"), Shown};
    }

    fs::path Dir;
};

}  // namespace qmxtest
