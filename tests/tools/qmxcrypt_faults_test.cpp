// Faults of the file system under the line commands: a full disk, an in file that cannot be read, an
// out folder that cannot be written, IN and OUT the same file through a link. Each ends with status 2
// and one line naming the file and the cause; IN stays as it was, and OUT is either as it was before or
// absent, never half written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qmxcrypt_fixture.h"

using namespace qmxtest;

namespace {

// Shell text that caps the files the program may write at 512 bytes. SIGXFSZ is ignored, so a write
// beyond the cap fails with EFBIG, as on a full disk, instead of killing the program.
const std::string SmallDisk = "trap '' XFSZ; ulimit -f 1; ";

// Root is not stopped by permissions: the program then runs as nobody.
std::string Unprivileged() {
    return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}

class QmxcryptFaults : public Qmxcrypt {
protected:
    void SetUp() override {
        Qmxcrypt::SetUp();
        SetEnv("QMX_PASSPHRASE", "sesame");
        std::string Request;
        for (int i = 0; i < 100; ++i)
            Request += "Line " + std::to_string(i) + " of a request long enough\r\n";
        Write("request.txt", Request);
        ASSERT_EQ(Run("encrypt-lines " + Arg("request.txt") + " " + Arg("encrypted.txt")).Status, 0);
        Write("out.txt", "an earlier result");
    }
    // The names in the scratch folder, apart from those of the runs' own streams.
    std::vector<std::string> Files() const {
        std::vector<std::string> Names;
        for (const auto& E : fs::directory_iterator(Dir)) {
            const std::string Name = E.path().filename().string();
            if (Name != "stdin" && Name != "stdout" && Name != "stderr") Names.push_back(Name);
        }
        std::sort(Names.begin(), Names.end());
        return Names;
    }
    void ExpectFailure(const Result& R, const std::string& Command, const std::string& Message) {
        EXPECT_EQ(R.Status, 2);
        EXPECT_EQ(R.Err, "qmxcrypt " + Command + ": " + Message + "\n");
        EXPECT_EQ(R.Out, "");
    }
};

TEST_F(QmxcryptFaults, FullDiskKeepsTheEarlierOutAndLeavesNoPartialFile) {
    const std::string Request = Read("request.txt"), Encrypted = Read("encrypted.txt");
    for (const char* Command : {"encrypt-lines", "decrypt-lines"}) {
        SCOPED_TRACE(Command);
        const std::string In = std::string(Command) == "encrypt-lines" ? "request.txt" : "encrypted.txt";
        const Result R = Run(std::string(Command) + " " + Arg(In) + " " + Arg("out.txt"), "", SmallDisk);
        ExpectFailure(R, Command, "cannot write " + Path("out.txt") + ": File too large");
        EXPECT_EQ(Read("out.txt"), "an earlier result");
        EXPECT_EQ(Read("request.txt"), Request);
        EXPECT_EQ(Read("encrypted.txt"), Encrypted);
        EXPECT_EQ(Files(), (std::vector<std::string>{"encrypted.txt", "out.txt", "request.txt"}));
    }
}

TEST_F(QmxcryptFaults, UnreadableInAndUnwritableOutFolderAreNamed) {
    fs::create_directory(Path("folder"));
    fs::create_directory(Path("locked"));
    Write("locked/old.txt", "kept");
    Write("secret.txt", "not for others");
    fs::permissions(Path("secret.txt"), fs::perms::none);
    fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    const struct {
        std::string In, Out, Message;
    } Cases[] = {
        {"secret.txt", "new.txt", "cannot open " + Path("secret.txt") + ": Permission denied"},
        {"folder", "new.txt", "cannot read " + Path("folder") + ": Is a directory"},
        {"request.txt", "locked/new.txt", "cannot create " + Path("locked/new.txt") + ": Permission denied"},
        {"request.txt", "locked/old.txt", "cannot create " + Path("locked/old.txt") + ": Permission denied"},
        {"request.txt", "missing/new.txt",
         "cannot create " + Path("missing/new.txt") + ": No such file or directory"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.In + " -> " + C.Out);
        ExpectFailure(Run("encrypt-lines " + Arg(C.In) + " " + Arg(C.Out), "", Unprivileged()),
                      "encrypt-lines", C.Message);
        EXPECT_FALSE(fs::exists(Path("new.txt")));
        EXPECT_FALSE(fs::exists(Path("locked/new.txt")));
        EXPECT_EQ(Read("locked/old.txt"), "kept");
    }
}

TEST_F(QmxcryptFaults, InAndOutTheSameFileAreRefusedWhateverTheName) {
    const std::string Request = Read("request.txt");
    fs::create_symlink(Path("request.txt"), Path("symlink.txt"));
    fs::create_hard_link(Path("request.txt"), Path("hardlink.txt"));
    for (const char* Out : {"request.txt", "symlink.txt", "hardlink.txt"}) {
        SCOPED_TRACE(Out);
        for (const char* Command : {"encrypt-lines", "decrypt-lines"}) {
            ExpectFailure(Run(std::string(Command) + " " + Arg("request.txt") + " " + Arg(Out)), Command,
                          Path(Out) + " is the same file as " + Path("request.txt") + "; give another OUT");
            EXPECT_EQ(Read("request.txt"), Request);
        }
    }
    // A link to another file is followed: the file it names takes the result, the link stays.
    fs::create_symlink(Path("out.txt"), Path("to-out.txt"));
    ASSERT_EQ(Run("encrypt-lines " + Arg("request.txt") + " " + Arg("to-out.txt")).Status, 0);
    EXPECT_TRUE(fs::is_symlink(Path("to-out.txt")));
    EXPECT_EQ(Read("out.txt"), Read("encrypted.txt"));
}

}  // namespace
