// What the block hashes share: the feeding of message bytes into the buffer, and a starting state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engines/words.h"

namespace qmx {

// Feeds Size bytes: completes a block waiting in Buffer (Index bytes), compresses whole blocks
// straight from Data, and keeps the tail in Buffer. Compress(blocks, count) runs the compression
// function; Buffer is zeroed after every compression of it, so the bytes after Index are always zero.
template <std::size_t BlockSize, class CompressFn>
void FeedBlocks(uint8_t (&Buffer)[BlockSize], int32_t& Index, const void* Data, std::size_t Size,
                CompressFn Compress) {
    auto p = static_cast<const uint8_t*>(Data);
    if (Index > 0) {
        const std::size_t Room = BlockSize - std::size_t(Index);
        if (Size < Room) {
            std::memcpy(Buffer + Index, p, Size);
            Index += int32_t(Size);
            return;
        }
        std::memcpy(Buffer + Index, p, Room);
        p += Room;
        Size -= Room;
        Compress(Buffer, 1);
        wipe_object(Buffer, 0);
        Index = 0;
    }
    Compress(p, Size / BlockSize);
    p += Size / BlockSize * BlockSize;
    Size %= BlockSize;
    std::memcpy(Buffer, p, Size);
    Index = int32_t(Size);
}

// The chaining values SHA-1 and RIPEMD-160 both start from: MD4's four words and a fifth.
inline constexpr uint32_t Md4FamilyStart[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

}  // namespace qmx
