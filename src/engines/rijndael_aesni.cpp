// Rijndael with the AES instructions (Intel's AES-NI), for processors that report them: the table
// code costs about 16 look-ups a round, one AESENC does the round in a few cycles.
//
// The round keys are the core's own: rk and drk keep each round key's 16 bytes in FIPS 197 order in
// an aligned row, which is what AESENC/AESDEC take; drk rows 1..numrounds-1 are already the
// InvMixColumns images of the equivalent inverse cipher that AESDEC expects. Zero-padded key sizes
// need nothing more, their round count lives in numrounds.
//
// Independent blocks (ECB, CBC decryption) go eight at a time: AESENC has a latency of several cycles
// but the processor can start another one each cycle, so eight blocks in flight keep it busy. CBC
// encryption is one chain and runs at the latency of its rounds.
//
// Only the functions marked with the target attribute use these instructions; the rest of the
// program is built for any x86-64 and calls them only when qmx::cpu::UseAesNi() says so.
#include "engines/rijndael.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <type_traits>

using namespace qmx;

#define QMX_AESNI __attribute__((target("aes,sse4.1")))

namespace rijndael::aesni {

namespace {

constexpr std::size_t Lanes = 8;

// Round key r: row r of rk or drk, 16 bytes aligned.
using Rows = const uint32_t (*)[8];

QMX_AESNI inline __m128i Key(Rows K, int r) { return _mm_load_si128(reinterpret_cast<const __m128i*>(K[r])); }

QMX_AESNI inline __m128i LoadBlock(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
QMX_AESNI inline void StoreBlock(uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// N blocks through the cipher side by side; the loops over b unroll, so the N states stay in registers.
template <int R, std::size_t N>
QMX_AESNI inline void EncryptLanes(Rows K, __m128i (&x)[N]) {
    for (std::size_t b = 0; b < N; ++b) x[b] = _mm_xor_si128(x[b], Key(K, 0));
#pragma GCC unroll 16
    for (int r = 1; r < R; ++r) {
        const __m128i k = Key(K, r);
        for (std::size_t b = 0; b < N; ++b) x[b] = _mm_aesenc_si128(x[b], k);
    }
    for (std::size_t b = 0; b < N; ++b) x[b] = _mm_aesenclast_si128(x[b], Key(K, R));
}

// The equivalent inverse cipher over drk: the last round key first, drk[0] last.
template <int R, std::size_t N>
QMX_AESNI inline void DecryptLanes(Rows K, __m128i (&x)[N]) {
    for (std::size_t b = 0; b < N; ++b) x[b] = _mm_xor_si128(x[b], Key(K, R));
#pragma GCC unroll 16
    for (int r = R - 1; r >= 1; --r) {
        const __m128i k = Key(K, r);
        for (std::size_t b = 0; b < N; ++b) x[b] = _mm_aesdec_si128(x[b], k);
    }
    for (std::size_t b = 0; b < N; ++b) x[b] = _mm_aesdeclast_si128(x[b], Key(K, 0));
}

template <bool Decrypting, int R>
QMX_AESNI void Ecb(const RijndaelCore& Core, const uint8_t* In, uint8_t* Out, std::size_t Count) {
    auto run = [&Core](auto& x) QMX_AESNI {
        if constexpr (Decrypting) {
            DecryptLanes<R>(Core.drk, x);
        } else {
            EncryptLanes<R>(Core.rk, x);
        }
    };
    for (; Count >= Lanes; Count -= Lanes, In += 16 * Lanes, Out += 16 * Lanes) {
        __m128i x[Lanes];
        for (std::size_t b = 0; b < Lanes; ++b) x[b] = LoadBlock(In + 16 * b);
        run(x);
        for (std::size_t b = 0; b < Lanes; ++b) StoreBlock(Out + 16 * b, x[b]);
    }
    for (; Count > 0; --Count, In += 16, Out += 16) {
        __m128i x[1] = {LoadBlock(In)};
        run(x);
        StoreBlock(Out, x[0]);
    }
}

// One chain: each block waits for the one before, so the loop runs at the latency of its rounds. The
// plaintext is XORed with the first round key before it meets the chain, so only one XOR lies on the
// critical path; the empty asm keeps the compiler from reassociating the two XORs back onto it.
template <int R>
QMX_AESNI void EncryptChain(Rows K, const uint8_t* In, uint8_t* Out, std::size_t Count, uint8_t* Chain) {
    __m128i c = LoadBlock(Chain);
    for (; Count > 0; --Count, In += 16, Out += 16) {
        __m128i p = _mm_xor_si128(LoadBlock(In), Key(K, 0));
        asm("" : "+x"(p));
        c = _mm_xor_si128(c, p);
#pragma GCC unroll 16
        for (int r = 1; r < R; ++r) c = _mm_aesenc_si128(c, Key(K, r));
        c = _mm_aesenclast_si128(c, Key(K, R));
        StoreBlock(Out, c);
    }
    StoreBlock(Chain, c);
}

// Eight blocks are decrypted side by side, then each is XORed with the ciphertext before it. That
// ciphertext is read again from In after the rounds, from the last block down, so In may be Out: a
// block's output is stored only after the ciphertext it overwrites has been read for its successor.
template <int R>
QMX_AESNI void DecryptChain(Rows K, const uint8_t* In, uint8_t* Out, std::size_t Count, uint8_t* Chain) {
    __m128i prev = LoadBlock(Chain);
    for (; Count >= Lanes; Count -= Lanes, In += 16 * Lanes, Out += 16 * Lanes) {
        __m128i x[Lanes];
        for (std::size_t b = 0; b < Lanes; ++b) x[b] = LoadBlock(In + 16 * b);
        DecryptLanes<R>(K, x);
        const __m128i next = LoadBlock(In + 16 * (Lanes - 1));
        for (std::size_t b = Lanes - 1; b > 0; --b)
            StoreBlock(Out + 16 * b, _mm_xor_si128(x[b], LoadBlock(In + 16 * (b - 1))));
        StoreBlock(Out, _mm_xor_si128(x[0], prev));
        prev = next;
    }
    for (; Count > 0; --Count, In += 16, Out += 16) {
        const __m128i c = LoadBlock(In);
        __m128i x[1] = {c};
        DecryptLanes<R>(K, x);
        StoreBlock(Out, _mm_xor_si128(x[0], prev));
        prev = c;
    }
    StoreBlock(Chain, prev);
}

// 8-bit CFB encryption, one chain of block encryptions: the shift register stays in a vector register,
// the keystream byte leaves it by MOVD and the cipher byte enters by a byte shift and PINSRB, so no
// block goes through memory between two encryptions.
template <int R>
QMX_AESNI void EncryptCfb8(Rows K, const uint8_t* In, uint8_t* Out, std::size_t Count, uint8_t* Register) {
    __m128i reg = LoadBlock(Register);
    for (std::size_t i = 0; i < Count; ++i) {
        __m128i x = _mm_xor_si128(reg, Key(K, 0));
#pragma GCC unroll 16
        for (int r = 1; r < R; ++r) x = _mm_aesenc_si128(x, Key(K, r));
        x = _mm_aesenclast_si128(x, Key(K, R));
        const uint8_t o = uint8_t(In[i] ^ _mm_cvtsi128_si32(x));
        Out[i] = o;
        reg = _mm_insert_epi8(_mm_srli_si128(reg, 1), o, 15);
    }
    StoreBlock(Register, reg);
}

}  // namespace

QMX_AESNI void Encrypt(const RijndaelCore& Core, const uint8_t* In, uint8_t* Out, std::size_t Count) {
    WithRounds(Core.numrounds, [&](auto R) QMX_AESNI { Ecb<false, R>(Core, In, Out, Count); });
}

QMX_AESNI void Decrypt(const RijndaelCore& Core, const uint8_t* In, uint8_t* Out, std::size_t Count) {
    WithRounds(Core.numrounds, [&](auto R) QMX_AESNI { Ecb<true, R>(Core, In, Out, Count); });
}

QMX_AESNI void EncryptCBC(const RijndaelCore& Core, const uint8_t* In, uint8_t* Out, std::size_t Count,
                          uint8_t* Chain) {
    WithRounds(Core.numrounds, [&](auto R) QMX_AESNI { EncryptChain<R>(Core.rk, In, Out, Count, Chain); });
}

QMX_AESNI void DecryptCBC(const RijndaelCore& Core, const uint8_t* In, uint8_t* Out, std::size_t Count,
                          uint8_t* Chain) {
    WithRounds(Core.numrounds, [&](auto R) QMX_AESNI { DecryptChain<R>(Core.drk, In, Out, Count, Chain); });
}

QMX_AESNI void EncryptCFB8(const RijndaelCore& Core, const uint8_t* In, uint8_t* Out, std::size_t Count,
                           uint8_t* Register) {
    WithRounds(Core.numrounds, [&](auto R) QMX_AESNI { EncryptCfb8<R>(Core.rk, In, Out, Count, Register); });
}

}  // namespace rijndael::aesni

#else

// No AES instructions on this processor family: qmx::cpu::UseAesNi() is always false, these never run.
namespace rijndael::aesni {
void Encrypt(const RijndaelCore&, const uint8_t*, uint8_t*, std::size_t) {}
void Decrypt(const RijndaelCore&, const uint8_t*, uint8_t*, std::size_t) {}
void EncryptCBC(const RijndaelCore&, const uint8_t*, uint8_t*, std::size_t, uint8_t*) {}
void DecryptCBC(const RijndaelCore&, const uint8_t*, uint8_t*, std::size_t, uint8_t*) {}
void EncryptCFB8(const RijndaelCore&, const uint8_t*, uint8_t*, std::size_t, uint8_t*) {}
}  // namespace rijndael::aesni

#endif
