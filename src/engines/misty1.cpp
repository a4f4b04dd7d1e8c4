#include "engines/misty1.h"

using namespace qmx;

template class qmx::TDCP_cipherframe<qmx::Misty1Core>;

using misty1::S7TABLE;
using misty1::S9TABLE;

// The steps of RFC 2994's FI, arranged for a short dependency chain: the key's low nine bits meet
// the first S9 output's partner before that output arrives, and the 16-bit casts tell the compiler
// the ranges (S9 entries have nine bits) so that no masking lies between the look-ups.
uint32_t Misty1Core::FI(uint32_t FI_IN, uint32_t FI_KEY) {
    FI_IN &= 0xFFFF;
    FI_KEY &= 0xFFFF;
    const uint32_t d7in = FI_IN & 0x7F;
    const uint32_t s9 = uint16_t(S9TABLE[FI_IN >> 7]);
    const uint32_t d9 = s9 ^ d7in;
    const uint32_t d7 = ((S7TABLE[d7in] ^ d9) & 0x7F) ^ (FI_KEY >> 9);
    const uint32_t e9 = uint16_t(S9TABLE[s9 ^ (d7in ^ (FI_KEY & 0x1FF))]) ^ d7;
    return (d7 << 9) | e9;
}

// In the index expressions below "% 8 + 8" reduces first and adds 8 afterwards.
uint32_t Misty1Core::FO(uint32_t FO_IN, int k) const {
    uint32_t t0 = FO_IN >> 16, t1 = FO_IN & 0xFFFF;
    t0 = FI(t0 ^ EK(k), EK((k + 5) % 8 + 8)) ^ t1;
    t1 = FI(t1 ^ EK((k + 2) % 8), EK((k + 1) % 8 + 8)) ^ t0;
    t0 = FI(t0 ^ EK((k + 7) % 8), EK((k + 3) % 8 + 8)) ^ t1;
    t1 ^= EK((k + 4) % 8);
    return (t1 << 16) | t0;
}

uint32_t Misty1Core::FL(uint32_t FL_IN, int k) const {
    uint32_t d0 = FL_IN >> 16, d1 = FL_IN & 0xFFFF;
    if (k % 2 == 0) {
        d1 ^= d0 & EK(k / 2);
        d0 ^= d1 | EK((k / 2 + 6) % 8 + 8);
    } else {
        d1 ^= d0 & EK(((k - 1) / 2 + 2) % 8 + 8);
        d0 ^= d1 | EK(((k - 1) / 2 + 4) % 8);
    }
    return (d0 << 16) | d1;
}

uint32_t Misty1Core::FLINV(uint32_t FL_IN, int k) const {
    uint32_t d0 = FL_IN >> 16, d1 = FL_IN & 0xFFFF;
    if (k % 2 == 0) {
        d0 ^= d1 | EK((k / 2 + 6) % 8 + 8);
        d1 ^= d0 & EK(k / 2);
    } else {
        d0 ^= d1 | EK(((k - 1) / 2 + 4) % 8);
        d1 ^= d0 & EK(((k - 1) / 2 + 2) % 8 + 8);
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

// N blocks side by side, each step run for every block before the next step: one block's FI chain is
// a row of dependent table look-ups, so the processor overlaps the blocks' chains.
template <std::size_t N>
void Misty1Core::EncryptLanes(const uint8_t* In, uint8_t* Out) const {
    uint32_t D0[N], D1[N];
    for (std::size_t j = 0; j < N; ++j) {
        D0[j] = qmx::load32_le(In + 8 * j);
        D1[j] = qmx::load32_le(In + 8 * j + 4);
    }
    // Unrolled, so that every subkey index below is a constant.
#pragma GCC unroll 4
    for (int i = 0; i < 8; i += 2) {
        for (std::size_t j = 0; j < N; ++j) {
            D0[j] = FL(D0[j], i);
            D1[j] = FL(D1[j], i + 1);
        }
        for (std::size_t j = 0; j < N; ++j) D1[j] ^= FO(D0[j], i);
        for (std::size_t j = 0; j < N; ++j) D0[j] ^= FO(D1[j], i + 1);
    }
    for (std::size_t j = 0; j < N; ++j) {
        qmx::store32_le(Out + 8 * j, FL(D1[j], 9));
        qmx::store32_le(Out + 8 * j + 4, FL(D0[j], 8));
    }
}

template <std::size_t N>
void Misty1Core::DecryptLanes(const uint8_t* In, uint8_t* Out) const {
    uint32_t D0[N], D1[N];
    for (std::size_t j = 0; j < N; ++j) {
        D1[j] = FLINV(qmx::load32_le(In + 8 * j), 9);
        D0[j] = FLINV(qmx::load32_le(In + 8 * j + 4), 8);
    }
#pragma GCC unroll 4
    for (int i = 6; i >= 0; i -= 2) {
        for (std::size_t j = 0; j < N; ++j) D0[j] ^= FO(D1[j], i + 1);
        for (std::size_t j = 0; j < N; ++j) D1[j] ^= FO(D0[j], i);
        for (std::size_t j = 0; j < N; ++j) {
            D0[j] = FLINV(D0[j], i);
            D1[j] = FLINV(D1[j], i + 1);
        }
    }
    for (std::size_t j = 0; j < N; ++j) {
        qmx::store32_le(Out + 8 * j, D0[j]);
        qmx::store32_le(Out + 8 * j + 4, D1[j]);
    }
}

void Misty1Core::Encrypt(const uint8_t* In, uint8_t* Out) const { EncryptLanes<1>(In, Out); }
void Misty1Core::Decrypt(const uint8_t* In, uint8_t* Out) const { DecryptLanes<1>(In, Out); }

void Misty1Core::EncryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const {
    qmx::InLanes<Lanes, 8>(In, Out, Count, [this](auto n, const uint8_t* i, uint8_t* o) {
        EncryptLanes<decltype(n)::value>(i, o);
    });
}

void Misty1Core::DecryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const {
    qmx::InLanes<Lanes, 8>(In, Out, Count, [this](auto n, const uint8_t* i, uint8_t* o) {
        DecryptLanes<decltype(n)::value>(i, o);
    });
}

void Misty1Core::Burn() { qmx::wipe_object(KeyData, 0xFF); }
