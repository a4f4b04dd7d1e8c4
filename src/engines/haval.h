// HAVAL, version 1, 5 passes, output of 128, 160, 192, 224 or 256 bits (Y. Zheng, J. Pieprzyk,
// J. Seberry, "HAVAL - A One-Way Hashing Algorithm with Variable Length of Output", AUSCRYPT '92).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "engines/hash_frame.h"

namespace qmx {

struct HavalCore {
    static constexpr const char* Name = "Haval";
    static constexpr const char* ErrorName = "Haval";
    static constexpr int32_t Id = 14, DigestBits = 256;
    // The padding: a single 1 bit in the lowest position, zeros, then the 10-byte trailer.
    static constexpr std::size_t BlockBytes = 128, TrailerBytes = 10;
    static constexpr uint8_t PadByte = 0x01;
    static constexpr std::endian Order = std::endian::little;

    uint32_t H[8];

    // Rounds up to the next of 128, 160, 192, 224, 256 (at most 256).
    static int32_t RoundHashSize(int32_t Value);
    void Init();
    // Compresses Count 128-byte blocks into H.
    void Compress(const uint8_t* Blocks, std::size_t Count);
    // The output size, passes and version in front of the length field.
    void Trailer(uint8_t* At, int32_t HashSize) const;
    // Tailoring: the words beyond the output length are cut into pieces and folded into the rest.
    void Fold(int32_t HashSize);
};

}  // namespace qmx

extern template class qmx::TDCP_hashframe<qmx::HavalCore>;

class TDCP_haval final : public qmx::TDCP_hashframe<qmx::HavalCore> {
public:
    using TDCP_hashframe::TDCP_hashframe;
};
