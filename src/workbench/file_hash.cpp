/*
 * Streams a file through a hash and spells the digest as text; the overload taking a name opens
 * the file and passes it on.
 */
#include "workbench/file_hash.h"

#include <cstdint>

#include "base/secret.h"
#include "workbench/file_pipeline.h"

namespace qmx::workbench {

FileResult HashFile(TDCP_hash& Hash, const std::string& InName, const FileProgress& Progress) {
    if (InName.empty()) return {FileStatus::NoInName, "Please enter a in filename", {}};
    qmx::InFile In;
    if (!In.Open(InName)) return {FileStatus::CannotOpenIn, "Unable to open file", {}, In.Error()};
    return HashFile(Hash, In, Progress);
}

FileResult HashFile(TDCP_hash& Hash, qmx::InFile& In, const FileProgress& Progress) {
    uint8_t Digest[32];  // room for the longest digest
    // Stands outside the try, so the error return and an exception from Progress burn the hash
    // too.
    qmx::ScopedBurn Burn{Hash};
    Hash.Init();
    try {
        // A piece is at most PipeStep, 2^20 bytes, so its size fits int32_t.
        qmx::workbench::PipeFile(
            In, nullptr, [&Hash](uint8_t* Data, std::size_t Size) { Hash.Update(Data, int32_t(Size)); },
            Progress);
    } catch (const qmx::FileError& e) {
        return {FileStatus::IoError, e.what(), {}};
    }
    Hash.Final(Digest);

    static const char HexDigits[] = "0123456789ABCDEF";
    std::string Text = "$";
    // HashSize counts bits: 160 gives 20 bytes, hence 40 digits, high nibble first.
    for (int i = 0; i < Hash.HashSize() / 8; ++i) {
        Text.push_back(HexDigits[Digest[i] >> 4]);
        Text.push_back(HexDigits[Digest[i] & 15]);
    }
    return {FileStatus::Done, {}, Text};
}

}  // namespace qmx::workbench
