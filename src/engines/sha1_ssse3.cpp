// SHA-1 with the message schedule in SSSE3's 128-bit vectors, four words at a time, for processors
// without the SHA extensions: the scalar rounds (sha1_rounds.h) then only add a stored word plus
// constant, where the portable code spends four operations on every word of the schedule.
//
// The whole file is compiled for SSSE3 (the pragmas below, before any include, as in idea_sse2.cpp);
// the program reaches it only through CompressSsse3, when qmx::cpu::UseSsse3() says so.
#if defined(__x86_64__) || defined(__i386__)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("ssse3"))), apply_to = function)
#else
#pragma GCC target("ssse3")
#endif
#endif

#include "engines/sha1.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstring>
#include <utility>

#include "engines/sha1_rounds.h"
#include "engines/words.h"

namespace sha1 {

namespace {

inline __m128i Rotl(__m128i x, int n) {
    return _mm_or_si128(_mm_slli_epi32(x, n), _mm_srli_epi32(x, 32 - n));
}

// Schedule words 4g..4g+3 into W[g % 8], the first in the lowest lane, and their sums with the round
// constant into WK[4g..4g+3]. Groups 4 to 7 follow the definition, W[t] = rotl1(W[t-3] ^ W[t-8] ^ W[t-14]
// ^ W[t-16]), with W[t] itself taken as zero in the last lane's W[t+3] and added afterwards; from
// word 32 on, W[t] = rotl2(W[t-6] ^ W[t-16] ^ W[t-28] ^ W[t-32]) (the definition applied to itself
// once more), whose four lanes are independent.
template <int g>
inline void Group(__m128i (&W)[8], uint32_t* WK, const uint8_t* Block) {
    __m128i w;
    if constexpr (g < 4) {
        const __m128i Swap = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
        w = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Block + 16 * g)), Swap);
    } else if constexpr (g < 8) {
        __m128i x = _mm_xor_si128(_mm_srli_si128(W[(g - 1) % 8], 4), W[(g - 2) % 8]);
        x = _mm_xor_si128(x, _mm_alignr_epi8(W[(g - 3) % 8], W[(g - 4) % 8], 8));
        x = _mm_xor_si128(x, W[(g - 4) % 8]);
        w = _mm_xor_si128(Rotl(x, 1), Rotl(_mm_slli_si128(x, 12), 2));
    } else {
        __m128i x = _mm_xor_si128(_mm_alignr_epi8(W[(g - 1) % 8], W[(g - 2) % 8], 8), W[(g - 4) % 8]);
        x = _mm_xor_si128(x, _mm_xor_si128(W[(g - 7) % 8], W[(g - 8) % 8]));
        w = Rotl(x, 2);
    }
    W[g % 8] = w;
    _mm_store_si128(reinterpret_cast<__m128i*>(WK + 4 * g),
                    _mm_add_epi32(w, _mm_set1_epi32(int(rounds::K[g / 5]))));
}

// The block's rounds in twenty groups of four, each group after the schedule of the group four ahead;
// the last four groups take the first schedule words of the next block (if any) into NextWK, as the
// ring's words of this block are all read by then.
template <int... i>
inline void Block(uint32_t (&v)[5], __m128i (&W)[8], uint32_t* WK, const uint8_t* Data, uint32_t* NextWK,
                  const uint8_t* Next, std::integer_sequence<int, i...>) {
    // The rounds take the words from memory, one load folded into an addition each, rather than the
    // lane extracts the compiler would make from the registers just stored: it no longer sees that
    // Stored is WK.
    const uint32_t* Stored = WK;
    asm("" : "+r"(Stored));
    auto Words = [Stored]<int t>() { return Stored[t]; };
    auto Step = [&]<int g>() {
        if constexpr (g + 4 < 20) {
            Group<g + 4>(W, WK, Data);
        } else {
            if (Next) Group<g - 16>(W, NextWK, Next);
        }
        rounds::Run<4 * g>(v, Words, std::make_integer_sequence<int, 4>{});
    };
    (Step.template operator()<i>(), ...);
}

template <int... g>
inline void FirstGroups(__m128i (&W)[8], uint32_t* WK, const uint8_t* Data,
                        std::integer_sequence<int, g...>) {
    (Group<g>(W, WK, Data), ...);
}

}  // namespace

void CompressSsse3(uint32_t* H, const uint8_t* Blocks, std::size_t Count) {
    alignas(16) uint32_t WK[2][80];
    __m128i W[8];
    if (Count > 0) FirstGroups(W, WK[0], Blocks, std::make_integer_sequence<int, 4>{});
    uint32_t h[5] = {H[0], H[1], H[2], H[3], H[4]}, v[5] = {h[0], h[1], h[2], h[3], h[4]};
    for (std::size_t n = 0; n < Count; ++n, Blocks += 64) {
        Block(v, W, WK[n % 2], Blocks, WK[(n + 1) % 2], n + 1 < Count ? Blocks + 64 : nullptr,
              std::make_integer_sequence<int, 20>{});
        rounds::Fold(h, v);
    }
    std::memcpy(H, h, sizeof h);
    qmx::wipe_object(WK, 0);
    qmx::wipe_object(v, 0);
    qmx::wipe_object(W, 0);
}

}  // namespace sha1

#if defined(__clang__)
#pragma clang attribute pop
#endif

#else

namespace sha1 {
// No SSSE3 on this processor family: qmx::cpu::UseSsse3() is always false, this never runs.
void CompressSsse3(uint32_t*, const uint8_t*, std::size_t) {}
}  // namespace sha1

#endif
