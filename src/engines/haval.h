// HAVAL, version 1, 5 passes, output of 128, 160, 192, 224 or 256 bits (Y. Zheng, J. Pieprzyk,
// J. Seberry, "HAVAL - A One-Way Hashing Algorithm with Variable Length of Output", AUSCRYPT '92).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engines/hash.h"

class TDCP_haval : public TDCP_hash {
public:
    explicit TDCP_haval(TComponent* AOwner = nullptr);
    ~TDCP_haval() override;

    // Rounds up to the next of 128, 160, 192, 224, 256 (at most 256). Leaves the state alone, so a
    // size set between Init and Final applies to that Final.
    void SetHashSize(int32_t Value) override;
    void Init() override;
    void Burn() override;
    void Update(const void* Buffer, int32_t Size) override;
    void Final(void* Digest) override;

private:
    // Compresses Count 128-byte blocks into CurrentHash.
    void Compress(const uint8_t* Blocks, std::size_t Count);

    uint32_t LenHi = 0, LenLo = 0;  // 64-bit count of the bits fed since Init
    int32_t Index = 0;              // bytes waiting in HashBuffer; the bytes after them are zero
    uint32_t CurrentHash[8] = {};
    uint8_t HashBuffer[128] = {};
};
