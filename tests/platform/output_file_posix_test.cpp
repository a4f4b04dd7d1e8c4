// The one output writer against every kind of target: a regular file, a new name, a FIFO, a device, a
// symbolic link (also one planted by another user in a sticky world-writable folder) and a /proc/self/fd
// link. Faults run in a child process: a full disk, an unprivileged user, a run killed part way; another
// user plants files and links in a sticky folder, or swaps them while the writer opens them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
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
constexpr uid_t Stranger = 1003;  // a third user, neither us nor the owner of the folders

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
        fs::permissions(Dir, fs::perms::all);  // other users' children reach the folders inside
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
    // A world-writable sticky folder (a /tmp) owned by Owner.
    std::string StickyFolder(const std::string& Name, uid_t Owner) const {
        const std::string Folder = Path(Name);
        fs::create_directory(Folder);
        EXPECT_EQ(chmod(Folder.c_str(), 01777), 0);
        EXPECT_EQ(chown(Folder.c_str(), Owner, Owner), 0);
        return Folder;
    }
    // A FIFO owned by Owner with a reader kept open; returns the reader.
    int FifoOf(const std::string& Name, uid_t Owner) {
        EXPECT_EQ(mkfifo(Name.c_str(), 0666), 0);
        EXPECT_EQ(lchown(Name.c_str(), Owner, Owner), 0);
        return Keep(open(Name.c_str(), O_RDONLY | O_NONBLOCK));
    }

    ScratchDir Scratch{"qmx-output"};
    const fs::path& Dir = Scratch.Root();
    mode_t SavedMask = 0;
    std::vector<int> Fds;
};

// One row per kind of target: what OUT names, what the name is afterwards, where the bytes can be read.
struct TargetCase {
    const char* Kind;
    std::function<std::string()> Prepare;   // returns OUT
    std::string KindAfter;                  // of OUT, links not followed
    std::function<std::string()> Received;  // the bytes written, read back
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

// A name that stands for an open file (/proc/self/fd/N, /dev/fd/N, /dev/stdout and links to them) is
// written in place, into the regular file behind the descriptor, from its start and cut to what was
// written; the name itself is never replaced, by root or by anyone. Each run is a child that opens the
// file itself (as nobody, a file of nobody's) and may make it its stdout.
TEST_F(OutputFileTest, ANameOfAnOpenFileIsWrittenInPlace) {
    fs::create_symlink("/proc/self/fd/1", Path("stdout"));  // as /dev/stdout is
    const struct {
        const char* What;
        std::function<std::string(int)> Name;  // from the descriptor
        bool AsStdout;                         // the descriptor becomes stdout first
        bool RootToo;  // /dev/stdout itself only as nobody: a fault must not replace it
    } Cases[] = {
        {"/proc/self/fd/N", [](int Fd) { return "/proc/self/fd/" + std::to_string(Fd); }, false, true},
        {"/dev/fd/N", [](int Fd) { return "/dev/fd/" + std::to_string(Fd); }, false, true},
        {"a link to /proc/self/fd/1", [this](int) { return Path("stdout"); }, true, true},
        {"/dev/stdout", [](int) { return std::string("/dev/stdout"); }, true, false},
    };
    for (const auto& C : Cases) {
        for (const bool AsNobody : {false, true}) {
            if (!AsNobody && !C.RootToo) continue;
            SCOPED_TRACE(std::string(C.What) + (AsNobody ? " as nobody" : ""));
            const auto Before = Names(Dir.string());
            const std::string Got = InChild({.Unprivileged = AsNobody}, [&] {
                const std::string File = Path(AsNobody ? "nobody's" : "own");
                WriteFile(File, "an earlier, longer content");
                int Fd = open(File.c_str(), O_RDWR | O_APPEND);
                if (C.AsStdout && dup2(Fd, 1) == 1) Fd = 1;
                const std::string Name = C.Name(Fd);
                std::string Seen =
                    Outcome([&] { qmx::WriteWholeFile(Name, "new bytes", OutputAccess::Private); });
                Seen += ", " + ReadFile(File) + ", " + KindOf(Name);
                fs::remove(File);
                return Seen;
            });
            EXPECT_EQ(Got, "written, new bytes, link");
            EXPECT_EQ(Names(Dir.string()), Before);
        }
    }
    EXPECT_EQ(KindOf("/dev/stdout"), "link");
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
        EXPECT_EQ(
            InChild(
                SmallDisk,
                [&] { return Outcome([&] { qmx::WriteWholeFile(Path(Name), Big, OutputAccess::Shared); }); }),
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

// Ends the calling process at its first system call of any of Calls (SECCOMP_RET_KILL_PROCESS): a run
// killed at that step of its work, and at no other.
bool KillAtSystemCall(const std::vector<long>& Calls) {
    std::vector<sock_filter> Program{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (const long Call : Calls) {
        Program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(Call), 0, 1));
        Program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    }
    Program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog Filter{static_cast<unsigned short>(Program.size()), Program.data()};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &Filter) == 0;
}

const std::vector<long> LinkCalls{SYS_linkat,
#ifdef SYS_link
                                  SYS_link
#endif
};
const std::vector<long> RenameCalls{SYS_renameat2,
#ifdef SYS_rename
                                    SYS_rename, SYS_renameat
#endif
};

// Killed as it puts a complete output in place. Where the folder has unnamed files a new OUT is linked
// in under its own name at once, so it is either absent or whole; OUT that exists is left as it was,
// and only a run killed between the two steps of replacing it (a fresh name, then the rename) leaves the
// complete file under that fresh name beside it.
TEST_F(OutputFileTest, ARunKilledAtTheLastStepLeavesOutWholeOrAsItWas) {
    const int Probe = open(Dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (Probe < 0) GTEST_SKIP() << "the scratch folder's file system has no unnamed files";
    close(Probe);
    const std::string Bytes(50000, 'p');
    const struct {
        const char* Out;
        const std::vector<long>& KilledAt;
        std::string Outcome;                  // of the child
        std::vector<std::string> NamesAfter;  // ".qmx-" stands for the fresh name
        std::string OutAfter;                 // of OUT, where it exists
    } Cases[] = {
        {"new", LinkCalls, "killed", {"out"}, ""},
        {"new", RenameCalls, "committed", {"new", "out"}, Bytes},  // no rename was needed
        {"out", LinkCalls, "killed", {"out"}, "an earlier result"},
        {"out", RenameCalls, "killed", {".qmx-", "out"}, "an earlier result"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.Out) +
                     (&C.KilledAt == &LinkCalls ? " killed at the link" : " killed at the rename"));
        WriteFile(Path("out"), "an earlier result");
        const std::string Got = InChild({}, [&] {
            OutputFile Out;
            Out.Open(Path(C.Out), OutputAccess::Shared);
            Out.Write(Bytes.data(), Bytes.size());
            if (!KillAtSystemCall(C.KilledAt)) return std::string("(no system call filter)");
            Out.Commit();
            return std::string("committed");
        });
        EXPECT_EQ(Got.find("child ended abnormally") != std::string::npos ? "killed" : Got, C.Outcome) << Got;
        std::vector<std::string> After;
        for (const std::string& Name : Names(Dir.string())) {
            After.push_back(Name.starts_with(".qmx-") ? ".qmx-" : Name);
            if (Name.starts_with(".qmx-")) {
                EXPECT_TRUE(ReadFile(Path(Name)) == Bytes) << "a cut file";  // complete, never a cut one
                fs::remove(Path(Name));
            }
        }
        EXPECT_EQ(After, C.NamesAfter);
        if (!C.OutAfter.empty()) {
            const std::string Now = ReadFile(Path(C.Out));
            EXPECT_TRUE(Now == C.OutAfter) << Now.size() << " bytes: " << Now.substr(0, 40);
        }
        fs::remove(Path("new"));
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
        EXPECT_EQ(
            InChild(Conditions,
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

// The kernel's rules for FIFOs and regular files in sticky folders, whatever its settings: another user's
// file there is neither written into nor replaced (it would hand them the bytes, or give the output their
// owner and mode), unless that user owns the folder too.
TEST_F(OutputFileTest, AFileOfAnotherUserInAStickyWorldWritableFolderIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to plant another user's files";
    const std::string Tmp = StickyFolder("tmp", 0), Theirs = StickyFolder("theirs", Nobody);
    const int PlantedFifo = FifoOf(Tmp + "/plain.txt", Nobody);
    WriteFile(Tmp + "/out.txt", "planted");
    WriteFile(Theirs + "/out.txt", "the folder owner's");
    WriteFile(Tmp + "/mine.txt", "root's");
    for (const std::string& Planted : {Tmp + "/out.txt", Theirs + "/out.txt"}) {
        ASSERT_EQ(chown(Planted.c_str(), Nobody, Nobody), 0);
        ASSERT_EQ(chmod(Planted.c_str(), 0666), 0);
    }
    const struct {
        std::string Out, Outcome;
    } Cases[] = {
        {Tmp + "/plain.txt", "Cannot create file \"" + Tmp + "/plain.txt\": " + qmx::ForeignFileCause},
        {Tmp + "/out.txt", "Cannot create file \"" + Tmp + "/out.txt\": " + qmx::ForeignFileCause},
        {Theirs + "/out.txt", "written"},
        {Tmp + "/mine.txt", "written"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Out);
        EXPECT_EQ(Outcome([&] { qmx::WriteWholeFile(C.Out, "secret", OutputAccess::Private); }), C.Outcome);
    }
    EXPECT_EQ(Drain(PlantedFifo), "");
    EXPECT_EQ(KindOf(Tmp + "/plain.txt"), "fifo");
    EXPECT_EQ(ReadFile(Tmp + "/out.txt"), "planted");
    EXPECT_EQ(Names(Tmp), (std::vector<std::string>{"mine.txt", "out.txt", "plain.txt"}));
    EXPECT_EQ(ReadFile(Theirs + "/out.txt"), "secret");
}

// The link rule holds for every part of the name, and for the parts of the links' own targets.
TEST_F(OutputFileTest, ALinkOfAnotherUserAnywhereInTheNameIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to plant another user's link";
    const std::string Tmp = StickyFolder("tmp", 0);
    fs::create_directory(Path("real"));
    fs::create_symlink(Path("real"), Tmp + "/d");
    ASSERT_EQ(lchown((Tmp + "/d").c_str(), Nobody, Nobody), 0);
    fs::create_symlink(Path("real"), Tmp + "/own");  // root's own link there
    fs::create_symlink(Tmp + "/d", Path("via"));     // root's link to the planted one
    fs::create_symlink("d/../own/x", Tmp + "/chain");
    const std::string Refused = std::string(": ") + qmx::ForeignLinkCause;
    const struct {
        std::string Out, Outcome;
    } Cases[] = {
        {Tmp + "/d/planted.txt", "Cannot create file \"" + Tmp + "/d/planted.txt\"" + Refused},
        {Path("via/planted.txt"), "Cannot create file \"" + Path("via/planted.txt") + "\"" + Refused},
        {Tmp + "/chain", "Cannot create file \"" + Tmp + "/chain\"" + Refused},
        {Tmp + "/own/mine.txt", "written"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Out);
        EXPECT_EQ(Outcome([&] { qmx::WriteWholeFile(C.Out, "secret", OutputAccess::Private); }), C.Outcome);
    }
    EXPECT_EQ(Names(Path("real")), std::vector<std::string>{"mine.txt"});
}

// Another user swaps their FIFO, which the rule refuses, with ours, which it allows, while the writer
// runs again and again: what is opened is what was judged, so their FIFO never receives a byte.
TEST_F(OutputFileTest, AnEntrySwappedWhileItIsOpenedIsNeverWrittenThrough) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as two other users";
    const std::string Folder = StickyFolder("swap", Nobody);
    const std::string Ours = Folder + "/x", Theirs = Folder + "/y";
    const int OurReader = FifoOf(Ours, 0), TheirReader = FifoOf(Theirs, Stranger);
    const pid_t Swapper = fork();
    ASSERT_GE(Swapper, 0);
    if (Swapper == 0) {
        // The folder's owner may rename anything in it.
        if (setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(1);
        for (;;) renameat2(AT_FDCWD, Ours.c_str(), AT_FDCWD, Theirs.c_str(), RENAME_EXCHANGE);
    }
    // Once the swaps have begun.
    struct stat St;
    for (int Wait = 0; Wait < 5000 && (lstat(Ours.c_str(), &St) != 0 || St.st_uid != Stranger); ++Wait)
        usleep(1000);
    for (int Run = 0; Run < 2000; ++Run) {
        const std::string Got =
            Outcome([&] { qmx::WriteWholeFile(Ours, "plaintext\n", OutputAccess::Private); });
        if (Got != "written") {
            EXPECT_TRUE(Got.starts_with("Cannot create file \"" + Ours + "\": ")) << Got;
        }
        Drain(OurReader);
    }
    kill(Swapper, SIGKILL);
    waitpid(Swapper, nullptr, 0);
    EXPECT_EQ(Drain(TheirReader).size(), 0u) << "bytes that reached their FIFO";
}

// A member of a folder's group rewrites a file the group shares: the file becomes the writer's, as
// only root may give a file away, but it stays the group's with its mode.
TEST_F(OutputFileTest, AReplacedFileKeepsItsGroupWhenItsOwnerCannotBeGiven) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const gid_t Team = 1002;
    const std::string Folder = Path("team"), Shared = Folder + "/shared.txt";
    fs::create_directory(Folder);
    ASSERT_EQ(chown(Folder.c_str(), 0, Team), 0);
    ASSERT_EQ(chmod(Folder.c_str(), 0775), 0);
    WriteFile(Shared, "old");
    ASSERT_EQ(chown(Shared.c_str(), 1001, Team), 0);
    ASSERT_EQ(chmod(Shared.c_str(), 0660), 0);
    const ChildConditions Member{.User = Stranger, .Groups = {Stranger, Team}};
    EXPECT_EQ(
        InChild(Member,
                [&] { return Outcome([&] { qmx::WriteWholeFile(Shared, "new", OutputAccess::Shared); }); }),
        "written");
    struct stat St;
    ASSERT_EQ(stat(Shared.c_str(), &St), 0);
    EXPECT_EQ(St.st_uid, Stranger);
    EXPECT_EQ(St.st_gid, Team);
    EXPECT_EQ(St.st_mode & 07777, 0660u);
    EXPECT_EQ(ReadFile(Shared), "new");
}

}  // namespace
