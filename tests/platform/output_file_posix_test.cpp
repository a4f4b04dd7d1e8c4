// The one output writer against every kind of target: a regular file, a new name, a FIFO, a device, a
// symbolic link (also one planted by another user in a sticky world-writable folder) and a /proc/self/fd
// link. Faults run in a child process: a full disk, an unprivileged user, a run killed part way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "platform/files.h"
#include "support/child.h"

namespace fs = std::filesystem;
using qmx::FileError;
using qmx::OutputAccess;
using qmx::OutputFile;
using qmxtest::ChildConditions;
using qmxtest::InChild;

using namespace qmxtest;

namespace {

constexpr uid_t Nobody = 65534;

// What the name itself is, links not followed.
std::string KindOf(const std::string& Name) {
    struct stat St;
    if (lstat(Name.c_str(), &St) != 0) return "missing";
    if (S_ISLNK(St.st_mode)) return "link";
    if (S_ISFIFO(St.st_mode)) return "fifo";
    if (S_ISCHR(St.st_mode)) return "device";
    if (S_ISREG(St.st_mode)) return "file";
    return "other";
}

mode_t ModeOf(const std::string& Name) {
    struct stat St;
    return stat(Name.c_str(), &St) == 0 ? St.st_mode & 07777 : 0;
}

std::string Drain(int Fd) {
    std::string Got;
    char Buffer[4096];
    for (ssize_t n; (n = read(Fd, Buffer, sizeof Buffer)) > 0;) Got.append(Buffer, std::size_t(n));
    return Got;
}

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        SavedMask = umask(022);
    }
    void TearDown() override {
        umask(SavedMask);
        for (int Fd : Fds) close(Fd);
    }
    std::string Path(const std::string& Name) const { return (Dir / Name).string(); }
    std::vector<std::string> Names(const std::string& Folder) const {
        std::vector<std::string> Result;
        for (const auto& E : fs::directory_iterator(Folder)) Result.push_back(E.path().filename().string());
        std::sort(Result.begin(), Result.end());
        return Result;
    }
    int Keep(int Fd) {
        Fds.push_back(Fd);
        return Fd;
    }

    ScratchDir Scratch{"qmx-output"};
    const fs::path& Dir = Scratch.Root();
    mode_t SavedMask = 0;
    std::vector<int> Fds;
};

// One row per kind of target: what OUT names, what the name is afterwards, where the bytes can be read.
struct TargetCase {
    const char* Kind;
    std::function<std::string()> Prepare;  // returns OUT
    std::string KindAfter;                                // of OUT, links not followed
    std::function<std::string()> Received;                // the bytes written, read back
};

TEST_F(OutputFileTest, EveryKindOfTargetTakesTheBytesAndKeepsItsKind) {
    const std::string Bytes = "the new contents\r\n";
    int FifoReader = -1, PipeReader = -1;
    WriteFile(Path("old-target"), "the link's target");
    const std::vector<TargetCase> Cases = {
        {"regular file",
         [this] {
             WriteFile(Path("regular"), "an earlier, longer result");
             return Path("regular");
         },
         "file", [this] { return ReadFile(Path("regular")); }},
        {"missing", [this] { return Path("new"); }, "file", [this] { return ReadFile(Path("new")); }},
        {"FIFO with a reader",
         [&] {
             EXPECT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
             FifoReader = Keep(open(Path("fifo").c_str(), O_RDONLY | O_NONBLOCK));
             return Path("fifo");
         },
         "fifo", [&] { return Drain(FifoReader); }},
        {"device", [] { return std::string("/dev/null"); }, "device", [] { return std::string(); }},
        {"symbolic link to a file",
         [this] {
             fs::create_symlink(Path("old-target"), Path("link"));
             return Path("link");
         },
         "file", [this] { return ReadFile(Path("link")); }},
        {"/proc/self/fd link to a pipe",
         [&] {
             int Pipe[2];
             EXPECT_EQ(pipe2(Pipe, O_NONBLOCK), 0);
             PipeReader = Keep(Pipe[0]);
             return "/proc/self/fd/" + std::to_string(Keep(Pipe[1]));
         },
         "link", [&] { return Drain(PipeReader); }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Kind);
        const std::string Out = C.Prepare();
        const auto Before = Names(Dir.string());
        EXPECT_EQ(Outcome([&] { qmx::WriteWholeFile(Out, Bytes, OutputAccess::Shared); }), "written");
        EXPECT_EQ(KindOf(Out), C.KindAfter);
        if (C.KindAfter != "device") {
            EXPECT_EQ(C.Received(), Bytes);
        }
        if (std::string(C.Kind) != "missing") {
            EXPECT_EQ(Names(Dir.string()), Before);  // nothing left beside
        }
    }
    EXPECT_EQ(KindOf("/dev/null"), "device");
    EXPECT_EQ(ReadFile(Path("old-target")), "the link's target");  // the link was replaced, not followed
}

TEST_F(OutputFileTest, AFailedWriteLeavesEveryTargetAsItWas) {
    const std::string Big(100000, 'x');
    const ChildConditions SmallDisk{.MaxFileBytes = 30000};
    WriteFile(Path("regular"), "an earlier result");
    WriteFile(Path("target"), "the link's target");
    fs::create_symlink(Path("target"), Path("link"));
    for (const std::string Name : {"regular", "link", "new"}) {
        SCOPED_TRACE(Name);
        const auto Before = Names(Dir.string());
        EXPECT_EQ(InChild(SmallDisk, [&] {
                      return Outcome([&] { qmx::WriteWholeFile(Path(Name), Big, OutputAccess::Shared); });
                  }),
                  "Cannot write file \"" + Path(Name) + "\": " + std::strerror(EFBIG));
        EXPECT_EQ(Names(Dir.string()), Before);
    }
    EXPECT_EQ(ReadFile(Path("regular")), "an earlier result");
    EXPECT_EQ(KindOf(Path("link")), "link");
    EXPECT_EQ(ReadFile(Path("target")), "the link's target");

    // A device is written in place, and its refusal is reported the same way.
    EXPECT_EQ(Outcome([&] { qmx::WriteWholeFile("/dev/full", Big, OutputAccess::Shared); }),
              "Cannot write file \"/dev/full\": " + std::string(std::strerror(ENOSPC)));
    EXPECT_EQ(KindOf("/dev/full"), "device");
}

TEST_F(OutputFileTest, ARunKilledPartWayLeavesNothingBehind) {
    WriteFile(Path("out"), "an earlier result");
    for (const std::string Name : {"out", "new"}) {
        SCOPED_TRACE(Name);
        InChild({}, [&] {
            OutputFile Out;
            Out.Open(Path(Name), OutputAccess::Shared);
            Out.Write(std::string(50000, 'p').data(), 50000);
            raise(SIGKILL);
            return std::string();
        });
        EXPECT_EQ(Names(Dir.string()), std::vector<std::string>{"out"});
        EXPECT_EQ(ReadFile(Path("out")), "an earlier result");
    }
}

TEST_F(OutputFileTest, ModesOfNewAndReplacedFiles) {
    // umask 022: a shared file 0644, a private one 0600, a replaced one keeps its mode and owner.
    qmx::WriteWholeFile(Path("shared"), "s", OutputAccess::Shared);
    qmx::WriteWholeFile(Path("private"), "p", OutputAccess::Private);
    EXPECT_EQ(ModeOf(Path("shared")), 0644u);
    EXPECT_EQ(ModeOf(Path("private")), 0600u);
    umask(027);  // the mask as it is now, not as it was when the program started
    qmx::WriteWholeFile(Path("shared-027"), "s", OutputAccess::Shared);
    EXPECT_EQ(ModeOf(Path("shared-027")), 0640u);
    umask(022);
    WriteFile(Path("replaced"), "old");
    fs::permissions(Path("replaced"), fs::perms(0640));
    const bool Root = geteuid() == 0;
    if (Root) {
        ASSERT_EQ(chown(Path("replaced").c_str(), Nobody, Nobody), 0);
    }
    for (auto Access : {OutputAccess::Private, OutputAccess::Shared}) {
        qmx::WriteWholeFile(Path("replaced"), "new", Access);
        EXPECT_EQ(ReadFile(Path("replaced")), "new");
        EXPECT_EQ(ModeOf(Path("replaced")), 0640u);
        struct stat St;
        ASSERT_EQ(stat(Path("replaced").c_str(), &St), 0);
        if (Root) {
            EXPECT_EQ(St.st_uid, Nobody);
        }
    }
}

TEST_F(OutputFileTest, RefusalsNameTheFileAndTheCauseAndCreateNothing) {
    fs::create_directory(Path("folder"));
    ASSERT_EQ(mkfifo(Path("unread-fifo").c_str(), 0600), 0);
    fs::permissions(Dir, fs::perms::all);
    WriteFile(Path("read-only"), "kept");
    fs::permissions(Path("read-only"), fs::perms(0444));
    const struct {
        std::string Out, Cause;
        bool AsNobody;
    } Cases[] = {
        {Path("folder"), std::strerror(EISDIR), false},
        {Path("missing/new"), std::strerror(ENOENT), false},
        {Path("unread-fifo"), qmx::NoReaderCause, false},
        {Path("read-only"), std::strerror(EACCES), true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Out);
        const auto Before = Names(Dir.string());
        const ChildConditions Conditions{.Unprivileged = C.AsNobody};
        EXPECT_EQ(InChild(Conditions,
                          [&] { return Outcome([&] { qmx::WriteWholeFile(C.Out, "x", OutputAccess::Shared); }); }),
                  "Cannot create file \"" + C.Out + "\": " + C.Cause);
        EXPECT_EQ(Names(Dir.string()), Before);
    }
    EXPECT_EQ(ReadFile(Path("read-only")), "kept");
    EXPECT_EQ(KindOf(Path("unread-fifo")), "fifo");
}

TEST_F(OutputFileTest, ALinkOfAnotherUserInAStickyWorldWritableFolderIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to plant another user's link";
    const std::string Sticky = Path("tmp");
    fs::create_directory(Sticky);
    ASSERT_EQ(chmod(Sticky.c_str(), 01777), 0);
    WriteFile(Path("victim"), "root's file");
    const std::string Link = Sticky + "/report.txt";
    fs::create_symlink(Path("victim"), Link);
    ASSERT_EQ(lchown(Link.c_str(), Nobody, Nobody), 0);
    EXPECT_EQ(Outcome([&] { qmx::WriteWholeFile(Link, "planted", OutputAccess::Shared); }),
              "Cannot create file \"" + Link + "\": " + qmx::ForeignLinkCause);
    EXPECT_EQ(ReadFile(Path("victim")), "root's file");
    EXPECT_EQ(KindOf(Link), "link");
    EXPECT_EQ(Names(Sticky), std::vector<std::string>{"report.txt"});

    // The user's own link there is replaced as any other.
    ASSERT_EQ(lchown(Link.c_str(), 0, 0), 0);
    EXPECT_EQ(Outcome([&] { qmx::WriteWholeFile(Link, "mine", OutputAccess::Shared); }), "written");
    EXPECT_EQ(KindOf(Link), "file");
    EXPECT_EQ(ReadFile(Path("victim")), "root's file");
}

}  // namespace
