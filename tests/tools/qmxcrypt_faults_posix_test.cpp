// Faults of the file system under the line commands: a full disk, an in file that cannot be read, an
// out folder that cannot be written, IN and OUT the same file through a link. Each ends with status 2
// and one line naming the file and the cause; IN stays as it was, and OUT is either as it was before or
// absent, never half written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "qmxcrypt_fixture.h"

using namespace qmxtest;

namespace {

// Shell text that caps the files the program may write at 512 bytes. The program ignores SIGXFSZ, so a
// write beyond the cap fails with EFBIG, as on a full disk, instead of killing it.
const std::string SmallDisk = "ulimit -f 1; ";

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
        ExpectFailure(R, Command, "Cannot write file \"" + Path("out.txt") + "\": File too large");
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
        {"secret.txt", "new.txt", "Cannot open file \"" + Path("secret.txt") + "\": Permission denied"},
        {"folder", "new.txt", "Cannot open file \"" + Path("folder") + "\": Is a directory"},
        {"request.txt", "locked/new.txt",
         "Cannot create file \"" + Path("locked/new.txt") + "\": Permission denied"},
        {"request.txt", "locked/old.txt",
         "Cannot create file \"" + Path("locked/old.txt") + "\": Permission denied"},
        {"request.txt", "missing/new.txt",
         "Cannot create file \"" + Path("missing/new.txt") + "\": No such file or directory"},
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
    // A link to another file is not followed: the name takes the result, the file it named stays.
    fs::create_symlink(Path("out.txt"), Path("to-out.txt"));
    ASSERT_EQ(Run("encrypt-lines " + Arg("request.txt") + " " + Arg("to-out.txt")).Status, 0);
    EXPECT_FALSE(fs::is_symlink(Path("to-out.txt")));
    EXPECT_EQ(Read("to-out.txt"), Read("encrypted.txt"));
    EXPECT_EQ(Read("out.txt"), "an earlier result");
}

// OUT of every kind, through the line and the file commands: a regular file is replaced, anything else
// that exists is written in place and keeps its kind.
TEST_F(QmxcryptFaults, EveryKindOfOutKeepsItsKind) {
    Write("plain.bin", "a short file to encrypt");
    const bool Device = geteuid() == 0 && mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_symlink(Path("out.txt"), Path("link"));
    for (const char* Command : {"encrypt-lines", "encrypt-file"}) {
        SCOPED_TRACE(Command);
        const std::string In = std::string(Command) == "encrypt-lines" ? "request.txt" : "plain.bin";
        const auto Encrypt = [&](const std::string& Out) {
            return Run(std::string(Command) + " " + Arg(In) + " " + Out);
        };
        // The reference result, into a new file.
        ASSERT_EQ(Encrypt(Arg("reference")).Status, 0);
        const std::string Expected = Read("reference");

        // A FIFO with a reader takes the bytes; a FIFO nobody reads is refused at once.
        const int Reader = open(Path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(Reader, 0);
        EXPECT_EQ(Encrypt(Arg("fifo")).Status, 0);
        std::string Got(Expected.size() + 1, '\0');
        Got.resize(std::size_t(std::max<ssize_t>(0, read(Reader, Got.data(), Got.size()))));
        close(Reader);
        EXPECT_EQ(Got, Expected);
        ExpectFailure(Encrypt(Arg("fifo")), Command,
                      "Cannot create file \"" + Path("fifo") + "\": nothing is reading from it");
        EXPECT_TRUE(fs::is_fifo(Path("fifo")));

        // A device (a null device of our own, not the system's) is written, never replaced.
        if (Device) {
            EXPECT_EQ(Encrypt(Arg("null")).Status, 0);
            EXPECT_TRUE(fs::is_character_file(Path("null")));
        }

        // stdout's /proc/self/fd link, stdout a pipe: the bytes go down the pipe.
        const Result Piped =
            RunShell("QMXCRYPT " + std::string(Command) + " " + Arg(In) + " /proc/self/fd/1 | cat");
        EXPECT_EQ(Piped.Status, 0) << Piped.Err;
        EXPECT_EQ(Piped.Out,
                  std::string(Command) == "encrypt-lines" ? Expected : Expected + "File encrypted\n");

        // A symbolic link is replaced by the result; the file it named stays as it was.
        fs::remove(Path("link"));
        fs::create_symlink(Path("out.txt"), Path("link"));
        EXPECT_EQ(Encrypt(Arg("link")).Status, 0);
        EXPECT_FALSE(fs::is_symlink(Path("link")));
        EXPECT_EQ(Read("link"), Expected);
        EXPECT_EQ(Read("out.txt"), "an earlier result");
    }
    std::vector<std::string> Expected = {"encrypted.txt", "fifo",      "link",       "out.txt",
                                         "plain.bin",     "reference", "request.txt"};
    if (Device) Expected.insert(Expected.begin() + 3, "null");
    EXPECT_EQ(Files(), Expected);  // no temporary file left behind
}

// OUT that names an open file by its descriptor goes into that file, which the shell opened; the name
// (a link the kernel keeps, or one to it as /dev/stdout is) stays what it was.
TEST_F(QmxcryptFaults, AnOutNamingAnOpenFileWritesIntoIt) {
    ASSERT_EQ(Run("encrypt-lines " + Arg("request.txt") + " " + Arg("reference")).Status, 0);
    fs::create_symlink("/proc/self/fd/1", Path("stdout-link"));
    const std::string Cd = "cd " + Quoted(Dir.string()) + " && ";
    // Appended to, the earlier bytes stay for the program to cut; /dev/stdout itself is left to a test
    // of the writer that runs as nobody, whom a fault could not let replace it.
    for (const std::string Out :
         {"/proc/self/fd/5 5>named.out", "/dev/fd/6 6>named.out", "stdout-link >>named.out"}) {
        SCOPED_TRACE(Out);
        Write("named.out", std::string(20000, 'x'));
        const Result R = RunShell(Cd + "QMXCRYPT encrypt-lines request.txt " + Out);
        EXPECT_EQ(R.Status, 0) << R.Err;
        EXPECT_EQ(Read("named.out"), Read("reference"));
        EXPECT_TRUE(fs::is_symlink(Path("stdout-link")));
    }
}

TEST_F(QmxcryptFaults, AFileCommandFailingPartWayLeavesAnEarlierOutAsItWas) {
    Write("big.bin", std::string(1 << 20, 'b'));
    // The file-size limit reached part way: reported, and an earlier OUT, or none at all.
    for (const char* Out : {"out.txt", "new.bin"}) {
        SCOPED_TRACE(Out);
        const Result R = Run("encrypt-file " + Arg("big.bin") + " " + Arg(Out), "", "ulimit -f 100; ");
        ExpectFailure(R, "encrypt-file", "Cannot write file \"" + Path(Out) + "\": File too large");
        EXPECT_FALSE(fs::exists(Path("new.bin")));
        EXPECT_EQ(Read("out.txt"), "an earlier result");
    }
    // An IN too short to be an encrypted file: OUT stays as it was.
    Write("short.bin", "12345");
    const Result R = Run("decrypt-file " + Arg("short.bin") + " " + Arg("out.txt"));
    ExpectFailure(R, "decrypt-file",
                  "Cannot read file \"" + Path("short.bin") +
                      "\": an encrypted file begins with a 32-byte check block");
    EXPECT_EQ(Read("out.txt"), "an earlier result");
    EXPECT_EQ(Files(),
              (std::vector<std::string>{"big.bin", "encrypted.txt", "out.txt", "request.txt", "short.bin"}));
}

// A verdict or result that cannot be printed (stdout closed) is a failure of every command, as it is of
// hash: status 2 and the cause on stderr, never a silent success.
TEST_F(QmxcryptFaults, OutputThatCannotBePrintedIsAFailure) {
    Write("plain.bin", "plain");
    ASSERT_EQ(Run("encrypt-file " + Arg("plain.bin") + " " + Arg("plain.enc")).Status, 0);
    SetEnv("QMX_KEY_HEX", "00112233");
    const std::string Closed = ": cannot write stdout: " + std::string(std::strerror(EBADF)) + "\n";
    const struct {
        std::string Args, Err;
    } Cases[] = {
        {"encrypt-file " + Arg("plain.bin") + " " + Arg("new.enc"), "qmxcrypt encrypt-file" + Closed},
        {"decrypt-file " + Arg("plain.enc") + " " + Arg("new.bin"), "qmxcrypt decrypt-file" + Closed},
        {"hash " + Arg("plain.bin"), "qmxcrypt hash" + Closed},
        {"encrypt-lines " + Arg("request.txt"), "qmxcrypt encrypt-lines" + Closed},
        {"raw --mode cfb8 --encrypt <" + Arg("plain.bin"), "qmxcrypt raw" + Closed},
        {"list", "qmxcrypt list" + Closed},
        {"--version", "qmxcrypt" + Closed},
        {"--help", "qmxcrypt" + Closed},
        {"hash --help", "qmxcrypt" + Closed},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Args);
        const Result R = RunShell("QMXCRYPT " + C.Args + " >&-");
        EXPECT_EQ(R.Status, 2);
        EXPECT_EQ(R.Err, C.Err);
    }
}

TEST_F(QmxcryptFaults, DecryptedOutputIsPrivateEncryptedFollowsTheUmaskReplacedKeepsItsMode) {
    Write("plain.bin", "plain");
    ASSERT_EQ(Run("encrypt-file " + Arg("plain.bin") + " " + Arg("plain.enc"), "", "umask 022; ").Status, 0);
    const auto Mode = [&](const std::string& Name) { return fs::status(Path(Name)).permissions(); };
    EXPECT_EQ(Mode("plain.enc"), fs::perms(0644));
    const struct {
        std::string Args, Out;
        fs::perms Expected;
    } Cases[] = {
        {"decrypt-file " + Arg("plain.enc") + " " + Arg("plain.dec"), "plain.dec", fs::perms(0600)},
        {"decrypt-lines " + Arg("encrypted.txt") + " " + Arg("lines.dec"), "lines.dec", fs::perms(0600)},
        {"encrypt-lines " + Arg("request.txt") + " " + Arg("lines.enc"), "lines.enc", fs::perms(0644)},
        {"decrypt-file " + Arg("plain.enc") + " " + Arg("out.txt"), "out.txt", fs::perms(0640)},
    };
    fs::permissions(Path("out.txt"), fs::perms(0640));
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Args);
        ASSERT_EQ(Run(C.Args, "", "umask 022; ").Status, 0);
        EXPECT_EQ(Mode(C.Out), C.Expected);
    }
}

TEST_F(QmxcryptFaults, InputsTooLargeForMemoryAreRefusedWithAMessage) {
    // A sparse file costs no disk; a pipe has no size to check beforehand.
    const std::string Big = Path("big.txt");
    fs::resize_file((Write("big.txt", ""), Big), (std::uintmax_t(256) << 20) + 1);
    const std::string TooLarge = "\": more than the 256 MiB this command reads\n";
    // Checked by hand: a failing run's stdout would be hundreds of megabytes to print.
    Result R = Run("encrypt-lines " + Arg("big.txt") + " " + Arg("new.txt"));
    EXPECT_EQ(R.Status, 2);
    EXPECT_EQ(R.Err, "qmxcrypt encrypt-lines: Cannot read file \"" + Big + TooLarge);
    SetEnv("QMX_KEY_HEX", "00112233");
    R = RunShell("head -c 268435457 /dev/zero | QMXCRYPT raw --mode cfb8 --encrypt");
    EXPECT_EQ(R.Status, 2);
    EXPECT_EQ(R.Err, "qmxcrypt raw: Cannot read file \"stdin" + TooLarge);
    EXPECT_TRUE(R.Out.empty()) << R.Out.size() << " bytes on stdout";
    EXPECT_FALSE(fs::exists(Path("new.txt")));
}

// A passphrase file is read up to its first line end, and no further than a bound far above any
// passphrase: a file without line ends is refused at once, whatever its size.
TEST_F(QmxcryptFaults, APassphraseFileIsReadUpToABound) {
    Write("plain.bin", "plain");
    Write("longest", std::string(4096, 'k') + "\n" + std::string(10000, 'x'));
    Write("too-long", std::string(4097, 'k') + "\n");
    const std::string TooLong = " is longer than 4096 bytes";
    const struct {
        std::string File, Err;
    } Cases[] = {
        {Path("longest"), ""},
        {Path("too-long"), "the first line of the passphrase file " + Path("too-long") + TooLong},
        {"/dev/zero", "the first line of the passphrase file /dev/zero" + TooLong},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        const Result R = Run("encrypt-file --passphrase-file " + Quoted(C.File) + " " + Arg("plain.bin") +
                             " " + Arg("new.bin"));
        if (C.Err.empty()) {
            EXPECT_EQ(R.Status, 0) << R.Err;
        } else {
            ExpectFailure(R, "encrypt-file", C.Err);
        }
        EXPECT_EQ(fs::exists(Path("new.bin")), C.Err.empty());
        fs::remove(Path("new.bin"));
    }
}

// A run that crashes, or is made to dump core, while it holds the passphrase leaves no core file.
TEST_F(QmxcryptFaults, NoCoreDumpCarriesThePassphrase) {
    Write("pass.txt", "core-sesame\n");
    const Result R = RunShell("cd " + Quoted(Dir.string()) +
                              " && ulimit -c unlimited && mkfifo in.fifo && "
                              "{ QMXCRYPT encrypt-file --passphrase-file pass.txt in.fifo out.bin & } && "
                              "exec 3>in.fifo && sleep 1 && kill -ABRT $! && wait $!");
    EXPECT_EQ(R.Status, 128 + SIGABRT) << R.Err;
    for (const auto& E : fs::directory_iterator(Dir))
        EXPECT_FALSE(E.path().filename().string().starts_with("core")) << E.path();
}

}  // namespace
