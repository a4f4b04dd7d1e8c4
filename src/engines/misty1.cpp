#include "engines/misty1.h"

template class TDCP_cipherframe<Misty1Core>;

using misty1::S7TABLE;
using misty1::S9TABLE;

uint32_t Misty1Core::FI(uint32_t FI_IN, uint32_t FI_KEY) {
    FI_IN &= 0xFFFF;
    FI_KEY &= 0xFFFF;
    uint32_t d9 = FI_IN >> 7;
    uint32_t d7 = FI_IN & 0x7F;
    d9 = S9TABLE[d9] ^ d7;
    d7 = (S7TABLE[d7] ^ d9) & 0x7F;
    d7 ^= FI_KEY >> 9;
    d9 ^= FI_KEY & 0x1FF;
    d9 = S9TABLE[d9] ^ d7;
    return (d7 << 9) | d9;
}

// In the index expressions below "% 8 + 8" reduces first and adds 8 afterwards.
uint32_t Misty1Core::FO(uint32_t FO_IN, int k) const {
    const uint32_t* EK = KeyData;
    uint32_t t0 = FO_IN >> 16, t1 = FO_IN & 0xFFFF;
    t0 = FI(t0 ^ EK[k], EK[(k + 5) % 8 + 8]) ^ t1;
    t1 = FI(t1 ^ EK[(k + 2) % 8], EK[(k + 1) % 8 + 8]) ^ t0;
    t0 = FI(t0 ^ EK[(k + 7) % 8], EK[(k + 3) % 8 + 8]) ^ t1;
    t1 ^= EK[(k + 4) % 8];
    return (t1 << 16) | t0;
}

uint32_t Misty1Core::FL(uint32_t FL_IN, int k) const {
    const uint32_t* EK = KeyData;
    uint32_t d0 = FL_IN >> 16, d1 = FL_IN & 0xFFFF;
    if (k % 2 == 0) {
        d1 ^= d0 & EK[k / 2];
        d0 ^= d1 | EK[(k / 2 + 6) % 8 + 8];
    } else {
        d1 ^= d0 & EK[((k - 1) / 2 + 2) % 8 + 8];
        d0 ^= d1 | EK[((k - 1) / 2 + 4) % 8];
    }
    return (d0 << 16) | d1;
}

uint32_t Misty1Core::FLINV(uint32_t FL_IN, int k) const {
    const uint32_t* EK = KeyData;
    uint32_t d0 = FL_IN >> 16, d1 = FL_IN & 0xFFFF;
    if (k % 2 == 0) {
        d0 ^= d1 | EK[(k / 2 + 6) % 8 + 8];
        d1 ^= d0 & EK[k / 2];
    } else {
        d0 ^= d1 | EK[((k - 1) / 2 + 4) % 8];
        d1 ^= d0 & EK[((k - 1) / 2 + 2) % 8 + 8];
    }
    return (d0 << 16) | d1;
}

void Misty1Core::SetKey(const uint8_t* Key, int32_t Bits) {
    uint8_t k[16] = {};
    std::memcpy(k, Key, std::size_t(Bits / 8));
    for (int i = 0; i < 8; ++i) KeyData[i] = qmx::load16_be(k + 2 * i);
    for (int i = 0; i < 8; ++i) KeyData[i + 8] = FI(KeyData[i], KeyData[(i + 1) % 8]);
    qmx::wipe_object(k, 0);
}

void Misty1Core::Encrypt(const uint8_t* In, uint8_t* Out) const {
    uint32_t D0 = qmx::load32_le(In), D1 = qmx::load32_le(In + 4);
    for (int i = 0; i < 8; i += 2) {
        D0 = FL(D0, i);
        D1 = FL(D1, i + 1);
        D1 ^= FO(D0, i);
        D0 ^= FO(D1, i + 1);
    }
    D0 = FL(D0, 8);
    D1 = FL(D1, 9);
    qmx::store32_le(Out, D1);
    qmx::store32_le(Out + 4, D0);
}

void Misty1Core::Decrypt(const uint8_t* In, uint8_t* Out) const {
    uint32_t D1 = qmx::load32_le(In), D0 = qmx::load32_le(In + 4);
    D0 = FLINV(D0, 8);
    D1 = FLINV(D1, 9);
    for (int i = 6; i >= 0; i -= 2) {
        D0 ^= FO(D1, i + 1);
        D1 ^= FO(D0, i);
        D0 = FLINV(D0, i);
        D1 = FLINV(D1, i + 1);
    }
    qmx::store32_le(Out, D0);
    qmx::store32_le(Out + 4, D1);
}

void Misty1Core::Burn() { qmx::wipe_object(KeyData, 0xFF); }
