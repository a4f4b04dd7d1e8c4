// Runs a piece of a test in a forked child process under conditions the test process itself must not
// take on: a cap on the size of the files it writes (a full disk) or an unprivileged user.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace qmxtest {

struct ChildConditions {
    // When not negative: RLIMIT_FSIZE in bytes, with SIGXFSZ ignored, so a write beyond the cap fails
    // with EFBIG as on a full disk instead of ending the process.
    long long MaxFileBytes = -1;
    // With MaxFileBytes: SIGXFSZ left as the process has it (by default it ends the process), for a test
    // of a program's own guard against the limit.
    bool KeepFileSizeSignal = false;
    // Root is stopped by no file permission: run as nobody then.
    bool Unprivileged = false;
    // When not 0 and the test runs as root: this user, with Groups as its groups (the first its own).
    uid_t User = 0;
    std::vector<gid_t> Groups{};
};

// Runs Body in a child under Conditions and returns the text it returned. A child that throws, or
// ends in any other way, gives a text saying so, which no test expects.
std::string InChild(const ChildConditions& Conditions, const std::function<std::string()>& Body);

}  // namespace qmxtest
