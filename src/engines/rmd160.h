// RIPEMD-160 (H. Dobbertin, A. Bosselaers, B. Preneel, 1996; ISO/IEC 10118-3).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "engines/hash_frame.h"

namespace qmx {

// Supplies the constants and block compression of RIPEMD-160 to the hash frame; Init must set H
// before the first Compress, which chains every block through it.
struct Rmd160Core {
    static constexpr const char* Name = "RipeMD-160";
    static constexpr const char* ErrorName = "RMD160";
    static constexpr int32_t Id = 10, DigestBits = 160;
    static constexpr std::size_t BlockBytes = 64, TrailerBytes = 8;
    static constexpr uint8_t PadByte = 0x80;
    static constexpr std::endian Order = std::endian::little;

    // Five 32-bit words make the 160 bits of DigestBits; Compress carries them over between calls.
    uint32_t H[5];

    void Init();
    // Compresses Count 64-byte blocks into H.
    void Compress(const uint8_t* Blocks, std::size_t Count);
};

}  // namespace qmx

// Including files rely on the explicit instantiation in rmd160.cpp.
extern template class qmx::TDCP_hashframe<qmx::Rmd160Core>;

class TDCP_rmd160 final : public qmx::TDCP_hashframe<qmx::Rmd160Core> {
public:
    using TDCP_hashframe::TDCP_hashframe;
};
