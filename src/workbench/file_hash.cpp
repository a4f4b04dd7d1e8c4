#include "workbench/file_hash.h"

#include <algorithm>
#include <cstdint>

#include "engines/base.h"
#include "platform/files.h"

FileResult HashFile(TDCP_hash& Hash, const std::string& InName, const FileProgress& Progress) {
    if (InName.empty()) return {FileStatus::NoInName, "Please enter a in filename", FileFocus::InFile, {}};
    qmx::InFile In;
    if (!In.Open(InName)) return {FileStatus::CannotOpenIn, "Unable to open file", FileFocus::None, {}};

    constexpr std::size_t ChunkSize = 8192;
    uint8_t Buffer[ChunkSize];
    uint8_t Digest[32];  // room for the longest digest
    Hash.Init();
    try {
        uint64_t Done = 0;
        std::size_t Read;
        do {
            Read = In.ReadFull(Buffer, ChunkSize);
            Hash.Update(Buffer, int32_t(Read));
            Done += Read;
            if (Progress) Progress(Done, std::max(Done, In.Size()));
        } while (Read == ChunkSize);
    } catch (const qmx::FileError& e) {
        Hash.Burn();
        qmx::wipe(Buffer, sizeof Buffer, 0);
        return {FileStatus::IoError, e.what(), FileFocus::None, {}};
    }
    Hash.Final(Digest);
    qmx::wipe(Buffer, sizeof Buffer, 0);

    static const char HexDigits[] = "0123456789ABCDEF";
    std::string Text = "$";
    for (int i = 0; i < Hash.HashSize() / 8; ++i) {
        Text.push_back(HexDigits[Digest[i] >> 4]);
        Text.push_back(HexDigits[Digest[i] & 15]);
    }
    return {FileStatus::Done, {}, FileFocus::None, Text};
}
