#include "engines/misty1.h"

using namespace qmx;

template class qmx::TDCP_cipherframe<qmx::Misty1Core>;

using misty1::S7TABLE;
using misty1::S9TABLE;

// The steps of RFC 2994's FI, arranged for a short dependency chain, with Extra XORed into the
// result: the key's low nine bits meet the first S9 output's partner before that output arrives, and
// as the S9 entries have nine bits and D7 seven, (D7 << 9) | (S9 ^ D7) is S9 ^ D7 * 0x201, so the
// second look-up meets one XOR (with D7 * 0x201 ^ Extra, ready before it) on its way out. The 16-bit
// casts tell the compiler the ranges so that no masking lies between the look-ups.
inline uint32_t Misty1Core::FI(uint32_t FI_IN, uint32_t FI_KEY, uint32_t Extra) {
    const uint32_t d7in = FI_IN & 0x7F;
    const uint32_t s9 = uint16_t(S9TABLE[FI_IN >> 7]);
    const uint32_t d7 = ((S7TABLE[d7in] ^ s9 ^ d7in) & 0x7F) ^ (FI_KEY >> 9);
    return uint16_t(S9TABLE[s9 ^ (d7in ^ (FI_KEY & 0x1FF))]) ^ (d7 * 0x201 ^ Extra);
}

// In the index expressions below "% 8 + 8" reduces first and adds 8 afterwards.
//
// FO of the half block (Hi, Lo), XORed into the other half (XHi, XLo). Of FO's three FIs the second
// does not wait for the first, so the chain through a round is two FIs.
inline void Misty1Core::FO(uint32_t Hi, uint32_t Lo, int k, uint32_t& XHi, uint32_t& XLo) const {
    const uint32_t t0 = FI(Hi ^ EK(k), EK((k + 5) % 8 + 8), Lo);
    const uint32_t t1 = FI(Lo ^ EK((k + 2) % 8), EK((k + 1) % 8 + 8), t0);
    XLo = FI(t0 ^ EK((k + 7) % 8), EK((k + 3) % 8 + 8), t1 ^ XLo);
    XHi ^= t1 ^ EK((k + 4) % 8);
}

// FL and its inverse on the half block (d0, d1) in place.
inline void Misty1Core::FL(uint32_t& d0, uint32_t& d1, int k) const {
    if (k % 2 == 0) {
        d1 ^= d0 & EK(k / 2);
        d0 ^= d1 | EK((k / 2 + 6) % 8 + 8);
    } else {
        d1 ^= d0 & EK(((k - 1) / 2 + 2) % 8 + 8);
        d0 ^= d1 | EK(((k - 1) / 2 + 4) % 8);
    }
}

inline void Misty1Core::FLINV(uint32_t& d0, uint32_t& d1, int k) const {
    if (k % 2 == 0) {
        d0 ^= d1 | EK((k / 2 + 6) % 8 + 8);
        d1 ^= d0 & EK(k / 2);
    } else {
        d0 ^= d1 | EK(((k - 1) / 2 + 4) % 8);
        d1 ^= d0 & EK(((k - 1) / 2 + 2) % 8 + 8);
    }
}

void Misty1Core::SetKey(const uint8_t* Key, int32_t Bits) {
    uint8_t k[16] = {};
    std::memcpy(k, Key, std::size_t(Bits / 8));
    for (int i = 0; i < 8; ++i) KeyData[i] = qmx::load16_be(k + 2 * i);
    for (int i = 0; i < 8; ++i) KeyData[i + 8] = FI(KeyData[i], KeyData[(i + 1) % 8], 0);
    qmx::wipe_object(k, 0);
}

// N blocks side by side, each step run for every block before the next step: one block's FI chain is
// a row of dependent table look-ups, so the processor overlaps the blocks' chains. Each block is
// held as its four 16-bit words, the halves D0 = (A, B) and D1 = (C, D), high words first, so no
// step packs or unpacks them.
template <std::size_t N>
void Misty1Core::EncryptLanes(const uint8_t* In, uint8_t* Out) const {
    uint32_t A[N], B[N], C[N], D[N];
    for (std::size_t j = 0; j < N; ++j) {
        Split(qmx::load32_le(In + 8 * j), A[j], B[j]);
        Split(qmx::load32_le(In + 8 * j + 4), C[j], D[j]);
    }
    // Unrolled, so that every subkey index below is a constant.
#pragma GCC unroll 4
    for (int i = 0; i < 8; i += 2) {
        for (std::size_t j = 0; j < N; ++j) {
            FL(A[j], B[j], i);
            FL(C[j], D[j], i + 1);
        }
        for (std::size_t j = 0; j < N; ++j) FO(A[j], B[j], i, C[j], D[j]);
        for (std::size_t j = 0; j < N; ++j) FO(C[j], D[j], i + 1, A[j], B[j]);
    }
    for (std::size_t j = 0; j < N; ++j) {
        FL(C[j], D[j], 9);
        FL(A[j], B[j], 8);
        qmx::store32_le(Out + 8 * j, C[j] << 16 | D[j]);
        qmx::store32_le(Out + 8 * j + 4, A[j] << 16 | B[j]);
    }
}

template <std::size_t N>
void Misty1Core::DecryptLanes(const uint8_t* In, uint8_t* Out) const {
    uint32_t A[N], B[N], C[N], D[N];
    for (std::size_t j = 0; j < N; ++j) {
        Split(qmx::load32_le(In + 8 * j), C[j], D[j]);
        Split(qmx::load32_le(In + 8 * j + 4), A[j], B[j]);
        FLINV(C[j], D[j], 9);
        FLINV(A[j], B[j], 8);
    }
#pragma GCC unroll 4
    for (int i = 6; i >= 0; i -= 2) {
        for (std::size_t j = 0; j < N; ++j) FO(C[j], D[j], i + 1, A[j], B[j]);
        for (std::size_t j = 0; j < N; ++j) FO(A[j], B[j], i, C[j], D[j]);
        for (std::size_t j = 0; j < N; ++j) {
            FLINV(A[j], B[j], i);
            FLINV(C[j], D[j], i + 1);
        }
    }
    for (std::size_t j = 0; j < N; ++j) {
        qmx::store32_le(Out + 8 * j, A[j] << 16 | B[j]);
        qmx::store32_le(Out + 8 * j + 4, C[j] << 16 | D[j]);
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
