// A write failure behind the cipher on a file that spans several pipeline buffers: the disk fills up, in a
// child process under a file-size limit, while later buffers are still read and encrypted.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "file_fixture.h"
#include "support/child.h"
#include "workbench/file_crypt.h"
#include "workbench/file_pipeline.h"

using namespace qmx::workbench;
using namespace qmxtest;

namespace {

TDCP_blockcipher& CipherNamed(const Algorithms& A, const std::string& Name) {
    for (TDCP_blockcipher* c : A.Ciphers())
        if (c->Algorithm() == Name) return *c;
    throw std::runtime_error("no cipher " + Name);
}

class FilePipelinePosix : public ScratchFolder {
protected:
    Algorithms algorithms;
};

// The write error of the pipeline's thread reaches the command, which names it and leaves no out file.
TEST_F(FilePipelinePosix, WriteFailureBehindTheCipherRemovesTheOutFile) {
    const std::size_t n = 5 * qmx::workbench::PipeStep + 3;
    Write(Path("plain"), Bytes(n));
    TDCP_blockcipher& Cipher = CipherNamed(algorithms, "Rijndael");
    ASSERT_TRUE(EncryptFile(Cipher, "p", Path("plain"), Path("enc")).Ok());
    const std::string Full = "Cannot write file \"" + Path("out") + "\": " + std::strerror(EFBIG);
    for (auto Command : {EncryptFile, DecryptFile}) {
        const std::string In = Command == EncryptFile ? Path("plain") : Path("enc");
        EXPECT_EQ(InChild({.MaxFileBytes = static_cast<long long>(qmx::workbench::PipeStep + 1000)},
                          [&] {
                              const FileResult R = Command(Cipher, "p", In, Path("out"), {});
                              return std::to_string(int(R.Status)) + " " + R.Message;
                          }),
                  std::to_string(int(FileStatus::IoError)) + " " + Full);
        EXPECT_FALSE(std::filesystem::exists(Path("out")));
    }
}

}  // namespace
