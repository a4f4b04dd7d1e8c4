/*
 * Forks a child that sets up the limits and user asked for, runs the body and sends its text back
 * through a pipe, which the parent reads to the end before it waits for the child. The body works
 * on a copy of the process's memory, so only its text and outside effects such as files reach the
 * parent. Failures come back as text in brackets, in place of the result or after it.
 */
#include "support/child.h"

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <exception>
#include <string>

namespace qmxtest {

namespace {

constexpr uid_t Nobody = 65534;

std::string RunHere(const ChildConditions& Conditions, const std::function<std::string()>& Body) {
    if (Conditions.MaxFileBytes >= 0) {
        if (!Conditions.KeepFileSizeSignal) std::signal(SIGXFSZ, SIG_IGN);
        const rlimit Limit{rlim_t(Conditions.MaxFileBytes), rlim_t(Conditions.MaxFileBytes)};
        if (setrlimit(RLIMIT_FSIZE, &Limit) != 0) return "(cannot set the file-size limit)";
    }
    if (Conditions.Unprivileged && geteuid() == 0) {
        // The groups and the group id must go first: after setuid the process no longer has the
        // rights to change them.
        if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)
            return "(cannot become nobody)";
    }
    if (Conditions.User != 0 && geteuid() == 0) {
        const auto& Groups = Conditions.Groups;
        const gid_t Own = Groups.empty() ? gid_t(Conditions.User) : Groups.front();
        if (setgroups(Groups.size(), Groups.data()) != 0 || setgid(Own) != 0 || setuid(Conditions.User) != 0)
            return "(cannot become user " + std::to_string(Conditions.User) + ")";
    }
    // An exception must not leave this function in the child, where the calling test would go on
    // running a second time.
    try {
        return Body();
    } catch (const std::exception& E) {
        return std::string("(exception: ") + E.what() + ")";
    }
}

}  // namespace

std::string InChild(const ChildConditions& Conditions, const std::function<std::string()>& Body) {
    int Pipe[2];
    if (pipe(Pipe) != 0) return "(pipe failed)";
    const pid_t Pid = fork();
    if (Pid < 0) return "(fork failed)";
    if (Pid == 0) {
        close(Pipe[0]);
        const std::string Text = RunHere(Conditions, Body);
        for (std::size_t Done = 0; Done < Text.size();) {
            const ssize_t n = write(Pipe[1], Text.data() + Done, Text.size() - Done);
            if (n <= 0) _exit(3);
            Done += std::size_t(n);
        }
        _exit(0);  // no exit handlers: they belong to the parent
    }
    // While the parent held this end open, read would never report the end of the data.
    close(Pipe[1]);
    std::string Text;
    char Buffer[4096];
    for (ssize_t n; (n = read(Pipe[0], Buffer, sizeof Buffer)) != 0;) {
        if (n > 0)
            Text.append(Buffer, std::size_t(n));
        else if (errno != EINTR)
            break;
    }
    close(Pipe[0]);
    int Status = 0;
    while (waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        Text += " (child ended abnormally, wait status " + std::to_string(Status) + ")";
    return Text;
}

}  // namespace qmxtest
