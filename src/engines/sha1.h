// SHA-1 of FIPS 180-1 (RFC 3174); the system's default hash (TDCP_defaulthash).
#pragma once

#include <cstdint>

#include "engines/hash.h"

class TDCP_sha1 : public TDCP_hash {
public:
    explicit TDCP_sha1(TComponent* AOwner = nullptr);
    ~TDCP_sha1() override;

    void Init() override;
    void Burn() override;
    void Update(const void* Buffer, int32_t Size) override;
    void Final(void* Digest) override;

private:
    void Compress();

    uint32_t LenHi = 0, LenLo = 0;  // 64-bit count of the bits fed since Init
    int32_t Index = 0;              // bytes waiting in HashBuffer
    uint32_t CurrentHash[5] = {};
    uint8_t HashBuffer[64] = {};
};

using TDCP_defaulthash = TDCP_sha1;
