// The file commands when the system fails them: a disk that fills up part way, an in file that may not
// be read, an out folder that may not be written. Each run goes in a child process that carries the
// condition; the in file stays as it was and no out file is left that looks complete.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "file_fixture.h"
#include "support/child.h"
#include "workbench/file_crypt.h"
#include "workbench/file_hash.h"

using namespace qmx::workbench;
using namespace qmxtest;

namespace {

// Status and message of a result, as one text that crosses the process boundary.
std::string Outcome(const FileResult& R) { return std::to_string(int(R.Status)) + " " + R.Message; }
std::string Outcome(FileStatus Status, const std::string& Message) {
    return std::to_string(int(Status)) + " " + Message;
}

class FileFaults : public ScratchFolder {
protected:
    Algorithms algorithms;
};

TEST_F(FileFaults, FullDiskPartWayRemovesTheOutFile) {
    const std::string Plain = Bytes(100000);
    Write(Path("plain"), Plain);
    const ChildConditions SmallDisk{.MaxFileBytes = 30000};  // room for a few chunks
    for (TDCP_blockcipher* Cipher : algorithms.Ciphers()) {
        SCOPED_TRACE(Cipher->Algorithm());
        ASSERT_TRUE(EncryptFile(*Cipher, "p", Path("plain"), Path("encrypted")).Ok());
        const std::string Encrypted = Read(Path("encrypted"));
        const std::string Full = Outcome(
            FileStatus::IoError, "Cannot write file \"" + Path("out") + "\": " + std::strerror(EFBIG));
        for (auto Command : {EncryptFile, DecryptFile}) {
            const std::string In = Command == EncryptFile ? Path("plain") : Path("encrypted");
            EXPECT_EQ(InChild(SmallDisk, [&] { return Outcome(Command(*Cipher, "p", In, Path("out"), {})); }),
                      Full);
            EXPECT_FALSE(std::filesystem::exists(Path("out")));
            EXPECT_EQ(Read(Path("plain")), Plain);
            EXPECT_EQ(Read(Path("encrypted")), Encrypted);
        }
    }
}

TEST_F(FileFaults, PermissionsStopTheCommandsBeforeAnythingIsWritten) {
    // The folder must be open to the unprivileged user for the files' own permissions to count.
    std::filesystem::permissions(Scratch.Root(), std::filesystem::perms::all);
    Write(Path("plain"), "readable by all");
    Write(Path("private"), "nobody else's");
    std::filesystem::permissions(Path("private"), std::filesystem::perms::none);
    std::filesystem::create_directory(Path("locked"));
    std::filesystem::permissions(
        Path("locked"), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                            std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                            std::filesystem::perms::others_exec);
    const ChildConditions AsNobody{.Unprivileged = true};
    TDCP_blockcipher& Cipher = *algorithms.Ciphers().front();
    for (auto Command : {EncryptFile, DecryptFile}) {
        EXPECT_EQ(InChild(AsNobody,
                          [&] { return Outcome(Command(Cipher, "p", Path("private"), Path("out"), {})); }),
                  Outcome(FileStatus::CannotOpenIn, "Unable to open the in file"));
        EXPECT_EQ(
            InChild(AsNobody,
                    [&] { return Outcome(Command(Cipher, "p", Path("plain"), Path("locked/out"), {})); }),
            Outcome(FileStatus::CannotOpenOut,
                    "Cannot create file \"" + Path("locked/out") + "\": " + std::strerror(EACCES)));
        EXPECT_FALSE(std::filesystem::exists(Path("out")));
        EXPECT_FALSE(std::filesystem::exists(Path("locked/out")));
    }
    TDCP_hash& Hash = *algorithms.Hashes().front();
    EXPECT_EQ(InChild(AsNobody, [&] { return Outcome(HashFile(Hash, Path("private"))); }),
              Outcome(FileStatus::CannotOpenIn, "Unable to open file"));
    EXPECT_EQ(Read(Path("private")), "nobody else's");
    EXPECT_EQ(Read(Path("plain")), "readable by all");
}

}  // namespace
