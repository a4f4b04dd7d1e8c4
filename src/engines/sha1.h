// SHA-1 of FIPS 180-1 (RFC 3174); the system's default hash (TDCP_defaulthash).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engines/hash.h"

namespace sha1 {

// The compression function over Count 64-byte blocks, H the five chaining words: portable, and with the
// SHA instructions (sha1_shani.cpp) for processors that have them (see engines/cpu.h).
void CompressPortable(uint32_t* H, const uint8_t* Blocks, std::size_t Count);
void CompressShaNi(uint32_t* H, const uint8_t* Blocks, std::size_t Count);

}  // namespace sha1

class TDCP_sha1 : public TDCP_hash {
public:
    explicit TDCP_sha1(TComponent* AOwner = nullptr);
    ~TDCP_sha1() override;

    void Init() override;
    void Burn() override;
    void Update(const void* Buffer, int32_t Size) override;
    void Final(void* Digest) override;

private:
    void Compress(const uint8_t* Blocks, std::size_t Count);

    uint32_t LenHi = 0, LenLo = 0;  // 64-bit count of the bits fed since Init
    int32_t Index = 0;              // bytes waiting in HashBuffer; the bytes after them are zero
    uint32_t CurrentHash[5] = {};
    uint8_t HashBuffer[64] = {};
};

using TDCP_defaulthash = TDCP_sha1;
