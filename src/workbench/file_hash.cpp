#include "workbench/file_hash.h"

#include <algorithm>
#include <cstdint>

#include "engines/secret.h"
#include "platform/files.h"

FileResult HashFile(TDCP_hash& Hash, const std::string& InName, const FileProgress& Progress) {
    if (InName.empty()) return {FileStatus::NoInName, "Please enter a in filename", FileFocus::InFile, {}};
    qmx::InFile In;
    if (!In.Open(InName)) return {FileStatus::CannotOpenIn, "Unable to open file", FileFocus::None, {}};

    constexpr std::size_t ChunkSize = 8192;
    qmx::Secret Buffer(ChunkSize);  // the file may be a secret itself
    uint8_t Digest[32];             // room for the longest digest
    qmx::ScopedBurn Burn{Hash};
    Hash.Init();
    try {
        uint64_t Done = 0;
        std::size_t Read;
        do {
            Read = In.ReadFull(Buffer.bytes(), ChunkSize);
            Hash.Update(Buffer.data(), int32_t(Read));
            Done += Read;
            if (Progress) Progress(Done, std::max(Done, In.Size()));
        } while (Read == ChunkSize);
    } catch (const qmx::FileError& e) {
        return {FileStatus::IoError, e.what(), FileFocus::None, {}};
    }
    Hash.Final(Digest);

    static const char HexDigits[] = "0123456789ABCDEF";
    std::string Text = "$";
    for (int i = 0; i < Hash.HashSize() / 8; ++i) {
        Text.push_back(HexDigits[Digest[i] >> 4]);
        Text.push_back(HexDigits[Digest[i] & 15]);
    }
    return {FileStatus::Done, {}, FileFocus::None, Text};
}
