// File commands against what Linux offers: symbolic links to the in file, a device that is full, a
// file that cannot be read.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "file_fixture.h"
#include "workbench/file_crypt.h"

using namespace qmx::workbench;
using namespace qmxtest;

namespace {

class FileCryptPosix : public ScratchFolder {
protected:
    Algorithms algorithms;
};

}  // namespace

TEST_F(FileCryptPosix, TheInFileUnderAnotherNameIsRefused) {
    TDCP_blockcipher& Cipher = *algorithms.Ciphers().front();
    Write(Path("in"), "precious");
    std::filesystem::create_symlink(Path("in"), Path("link"));
    std::filesystem::create_hard_link(Path("in"), Path("hard"));
    const std::string Relative = std::filesystem::relative(Path("in")).string();
    const std::string Dotted = Scratch.Root().string() + "/./in";
    for (const std::string& Out : {Path("link"), Path("hard"), Relative, Dotted}) {
        for (auto Command : {EncryptFile, DecryptFile}) {
            SCOPED_TRACE(Out);
            const FileResult r = Command(Cipher, "p", Path("in"), Out, {});
            EXPECT_EQ(r.Status, FileStatus::SameFile);
            EXPECT_EQ(r.Message, "The out filename must be different from the in filename");
            EXPECT_EQ(Read(Path("in")), "precious");
        }
    }
}

TEST_F(FileCryptPosix, ReadAndWriteErrorsNameTheFileAndTheCause) {
    TDCP_blockcipher& Cipher = *algorithms.Ciphers().front();
    Write(Path("in"), Bytes(20000));
    // Writing to a full device fails at the first write; the device itself is not removed.
    FileResult r = EncryptFile(Cipher, "p", Path("in"), "/dev/full");
    EXPECT_EQ(r.Status, FileStatus::IoError);
    EXPECT_EQ(r.Message, "Cannot write file \"/dev/full\": " + std::string(std::strerror(ENOSPC)));
    EXPECT_FALSE(Cipher.Initialized());
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));

    // Reading this process's memory from address 0 fails with an input/output error; the partial out
    // file is removed.
    r = EncryptFile(Cipher, "p", "/proc/self/mem", Path("out"));
    EXPECT_EQ(r.Status, FileStatus::IoError);
    EXPECT_EQ(r.Message, "Cannot read file \"/proc/self/mem\": " + std::string(std::strerror(EIO)));
    EXPECT_FALSE(std::filesystem::exists(Path("out")));
    EXPECT_FALSE(Cipher.Initialized());
}
