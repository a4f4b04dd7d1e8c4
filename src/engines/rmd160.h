// RIPEMD-160 (H. Dobbertin, A. Bosselaers, B. Preneel, 1996; ISO/IEC 10118-3).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engines/hash.h"

class TDCP_rmd160 : public TDCP_hash {
public:
    explicit TDCP_rmd160(TComponent* AOwner = nullptr);
    ~TDCP_rmd160() override;

    void Init() override;
    void Burn() override;
    void Update(const void* Buffer, int32_t Size) override;
    void Final(void* Digest) override;

private:
    // Compresses Count 64-byte blocks into CurrentHash.
    void Compress(const uint8_t* Blocks, std::size_t Count);

    uint32_t LenHi = 0, LenLo = 0;  // 64-bit count of the bits fed since Init
    int32_t Index = 0;              // bytes waiting in HashBuffer; the bytes after them are zero
    uint32_t CurrentHash[5] = {};
    uint8_t HashBuffer[64] = {};
};
