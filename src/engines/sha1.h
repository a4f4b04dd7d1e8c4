// SHA-1 of FIPS 180-1 (RFC 3174); the system's default hash (TDCP_defaulthash).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "engines/hash_frame.h"

namespace sha1 {

// The compression function over Count 64-byte blocks, H the five chaining words: portable; with the
// message schedule in SSSE3 vectors (sha1_ssse3.cpp); with the SHA instructions (sha1_shani.cpp); each
// for processors that have its instructions (see engines/cpu.h).
void CompressPortable(uint32_t* H, const uint8_t* Blocks, std::size_t Count);
void CompressSsse3(uint32_t* H, const uint8_t* Blocks, std::size_t Count);
void CompressShaNi(uint32_t* H, const uint8_t* Blocks, std::size_t Count);

}  // namespace sha1

namespace qmx {

struct Sha1Core {
    static constexpr const char* Name = "SHA1";
    static constexpr const char* ErrorName = "SHA1";
    static constexpr int32_t Id = 2, DigestBits = 160;
    static constexpr std::size_t BlockBytes = 64, TrailerBytes = 8;
    static constexpr uint8_t PadByte = 0x80;
    static constexpr std::endian Order = std::endian::big;

    uint32_t H[5];

    void Init();
    void Compress(const uint8_t* Blocks, std::size_t Count);
};

}  // namespace qmx

extern template class qmx::TDCP_hashframe<qmx::Sha1Core>;

class TDCP_sha1 final : public qmx::TDCP_hashframe<qmx::Sha1Core> {
public:
    using TDCP_hashframe::TDCP_hashframe;
};

using TDCP_defaulthash = TDCP_sha1;
