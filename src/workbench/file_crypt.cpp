#include "workbench/file_crypt.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/secret.h"
#include "engines/sha1.h"
#include "platform/files.h"
#include "workbench/file_pipeline.h"

namespace qmx::workbench {

namespace {

constexpr std::size_t CheckSize = 32;

enum class Direction { Encrypt, Decrypt };

// Keys Cipher from the passphrase and leaves the expected check block in Check.
void KeyAndCheckBlock(TDCP_blockcipher& Cipher, const std::string& Passphrase, uint8_t* Check) {
    std::memset(Check, 0xFF, CheckSize);
    {
        TDCP_sha1 Hash;
        Hash.Init();
        Hash.UpdateStr(Passphrase);
        Hash.Final(Check);
    }
    Cipher.Init(Check, std::min(Cipher.MaxKeySize(), int32_t(256)), nullptr);
    Cipher.EncryptCBC(Check, Check, int32_t(CheckSize));
    Cipher.Reset();
}

FileResult Refused(FileStatus Status, const char* Message) { return {Status, Message, {}}; }

FileResult CryptFile(Direction Dir, TDCP_blockcipher& Cipher, const std::string& Passphrase,
                     const std::string& InName, const std::string& OutName, const FileProgress& Progress) {
    if (InName.empty()) return Refused(FileStatus::NoInName, "Please enter an in filename");
    if (OutName.empty()) return Refused(FileStatus::NoOutName, "Please enter an out filename");
    const FileResult SameFile =
        Refused(FileStatus::SameFile, "The out filename must be different from the in filename");
    if (OutName == InName) return SameFile;

    qmx::InFile In;
    if (!In.Open(InName)) return {FileStatus::CannotOpenIn, "Unable to open the in file", {}, In.Error()};
    // Decrypted data are the owner's alone; an encrypted file takes the user's defaults.
    qmx::OutputFile Out;
    const qmx::FileIdentity InIdentity = In.Identity();
    try {
        if (Out.Open(OutName,
                     Dir == Direction::Decrypt ? qmx::OutputAccess::Private : qmx::OutputAccess::Shared,
                     &InIdentity) == qmx::OutputFile::OpenResult::IsTheInFile)
            return SameFile;
    } catch (const qmx::FileError& e) {
        return {FileStatus::CannotOpenOut, e.what(), {}};
    }

    // The key, the check block and the plain text are wiped, and the cipher burnt, on every way out.
    qmx::ScopedBurn Burn{Cipher};
    qmx::Secret Check(CheckSize);
    try {
        KeyAndCheckBlock(Cipher, Passphrase, Check.bytes());
        uint64_t Done = 0;
        if (Dir == Direction::Encrypt) {
            Out.Write(Check.bytes(), CheckSize);
        } else {
            qmx::Secret Read(CheckSize);
            Done = In.ReadFull(Read.bytes(), CheckSize);
            if (Done < CheckSize)
                throw qmx::FileError(qmx::FileError::Step::Read, InName,
                                     "an encrypted file begins with a 32-byte check block");
            if (std::memcmp(Read.data(), Check.data(), CheckSize) != 0) {
                Out.Commit();  // the out file exists and is empty
                return Refused(FileStatus::WrongPassphrase, "Incorrect passphrase");
            }
        }
        // Every buffer but the last is a whole number of blocks, so the chain runs on across buffers
        // exactly as in one call, and only the end of the file can be a partial block.
        const auto Crypt = [&Cipher, Dir](uint8_t* Data, std::size_t Size) {
            if (Dir == Direction::Encrypt)
                Cipher.EncryptCBC(Data, Data, int32_t(Size));
            else
                Cipher.DecryptCBC(Data, Data, int32_t(Size));
        };
        qmx::workbench::PipeFile(In, &Out, Crypt, Progress, Done);
        Out.Commit();
    } catch (const qmx::FileError& e) {
        Out.Discard();
        return {FileStatus::IoError, e.what(), {}};
    }
    return {FileStatus::Done, Dir == Direction::Encrypt ? "File encrypted" : "File decrypted", {}};
}

}  // namespace

FileResult EncryptFile(TDCP_blockcipher& Cipher, const std::string& Passphrase, const std::string& InName,
                       const std::string& OutName, const FileProgress& Progress) {
    return CryptFile(Direction::Encrypt, Cipher, Passphrase, InName, OutName, Progress);
}

FileResult DecryptFile(TDCP_blockcipher& Cipher, const std::string& Passphrase, const std::string& InName,
                       const std::string& OutName, const FileProgress& Progress) {
    return CryptFile(Direction::Decrypt, Cipher, Passphrase, InName, OutName, Progress);
}

}  // namespace qmx::workbench
