// File decryption of any "encrypted file" with any cipher and passphrase. The only outcomes allowed:
// "File decrypted" with an out file 32 bytes shorter than the in file, which encrypts back to the in
// file byte for byte; "Incorrect passphrase" with an empty out file; or, for a file shorter than its
// check block, an error naming it with no out file left.
//
// Input: byte 0 chooses the cipher, then the passphrase up to the first 0 byte, then the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_ciphers.h"
#include "workbench/file_crypt.h"

using namespace qmx::workbench;

namespace {

// Scratch files of this process, in memory where the system offers it; the folder goes when the process
// ends normally (a finding leaves it).
std::string Scratch(const char* Name) {
    static const struct Folder {
        std::filesystem::path Path;
        Folder() {
            const std::filesystem::path Shm = "/dev/shm";
            auto Base = std::filesystem::is_directory(Shm) ? Shm : std::filesystem::temp_directory_path();
            Path = Base / ("qmx-fuzz-" + std::to_string(getpid()));
            std::filesystem::create_directories(Path);
        }
        ~Folder() {
            std::error_code Ignored;
            std::filesystem::remove_all(Path, Ignored);
        }
    } Dir;
    return (Dir.Path / Name).string();
}

void Write(const std::string& Name, const std::string& Bytes) {
    std::ofstream(Name, std::ios::binary | std::ios::trunc) << Bytes;
}

std::string Read(const std::string& Name) {
    std::ifstream In(Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    if (Size == 0) return 0;
    TDCP_blockcipher& Cipher = *Ciphers()[Data[0] % Ciphers().size()];
    const std::string Rest(reinterpret_cast<const char*>(Data + 1), Size - 1);
    const std::size_t Zero = Rest.find('\0');
    const std::string Passphrase = Rest.substr(0, Zero);
    const std::string File = Zero == std::string::npos ? std::string() : Rest.substr(Zero + 1);

    const std::string In = Scratch("in"), Out = Scratch("out"), Again = Scratch("again");
    Write(In, File);
    std::filesystem::remove(Out);
    const FileResult R = DecryptFile(Cipher, Passphrase, In, Out);
    FUZZ_CHECK(!Cipher.Initialized());
    FUZZ_CHECK(Read(In) == File);
    switch (R.Status) {
        case FileStatus::Done: {
            FUZZ_CHECK(R.Message == "File decrypted");
            const std::string Plain = Read(Out);
            FUZZ_CHECK(Plain.size() + 32 == File.size());
            FUZZ_CHECK(EncryptFile(Cipher, Passphrase, Out, Again).Ok());
            FUZZ_CHECK(Read(Again) == File);
            break;
        }
        case FileStatus::WrongPassphrase:
            FUZZ_CHECK(R.Message == "Incorrect passphrase");
            FUZZ_CHECK(File.size() >= 32);
            FUZZ_CHECK(std::filesystem::exists(Out) && std::filesystem::file_size(Out) == 0);
            break;
        case FileStatus::IoError:
            FUZZ_CHECK(File.size() < 32);
            FUZZ_CHECK(R.Message.find(In) != std::string::npos);
            FUZZ_CHECK(!std::filesystem::exists(Out));
            break;
        default:
            FUZZ_CHECK(false);
    }
    return 0;
}
