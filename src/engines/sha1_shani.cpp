// The SHA-1 compression function with Intel's SHA extensions, for processors that report them: four
// rounds are one SHA1RNDS4, and SHA1MSG1/SHA1MSG2 extend the message schedule four words at a time,
// where the portable code spends a dozen integer operations on every round.
//
// Register layout, as the instructions want it: ABCD holds a in its highest 32-bit lane down to d in the
// lowest; E holds e (plus the next message word) in its highest lane; each message register holds four
// schedule words, the earliest in the highest lane.
//
// Only the functions marked with the target attribute use these instructions; callers reach them only
// when qmx::cpu::UseShaNi() says so.
#include "engines/sha1.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <utility>

#define QMX_SHANI __attribute__((target("sha,sse4.1")))

namespace sha1 {

namespace {

// Rounds 4i..4i+3 of one block. M[j % 4] holds schedule words 4j..4j+3 while group j runs; the words
// of group j + 4 are built in place of group j's over the three groups after it (W[t] = rotl1(W[t-3]
// ^ W[t-8] ^ W[t-14] ^ W[t-16])): SHA1MSG1 with the next group's words, XOR with those two groups on,
// SHA1MSG2 with those three groups on. Prev is ABCD as it was before the previous group: SHA1NEXTE
// derives this group's e from its a.
template <int i>
QMX_SHANI inline void Group(__m128i& ABCD, __m128i& E, __m128i& Prev, __m128i (&M)[4]) {
    __m128i e;
    if constexpr (i == 0) {
        e = _mm_add_epi32(E, M[0]);
    } else {
        e = _mm_sha1nexte_epu32(Prev, M[i % 4]);
    }
    Prev = ABCD;
    // The round function and constant change every 20 rounds: immediate 0 to 3.
    ABCD = _mm_sha1rnds4_epu32(ABCD, e, i / 5);
    if constexpr (i >= 1 && i <= 16) M[(i - 1) % 4] = _mm_sha1msg1_epu32(M[(i - 1) % 4], M[i % 4]);
    if constexpr (i >= 2 && i <= 17) M[(i - 2) % 4] = _mm_xor_si128(M[(i - 2) % 4], M[i % 4]);
    if constexpr (i >= 3 && i <= 18) M[(i - 3) % 4] = _mm_sha1msg2_epu32(M[(i - 3) % 4], M[i % 4]);
}

template <int... i>
QMX_SHANI inline void Rounds(__m128i& ABCD, __m128i& E, __m128i& Prev, __m128i (&M)[4],
                             std::integer_sequence<int, i...>) {
    (Group<i>(ABCD, E, Prev, M), ...);
}

}  // namespace

QMX_SHANI void CompressShaNi(uint32_t* H, const uint8_t* Blocks, std::size_t Count) {
    // Big-endian words, the first in the highest lane: reverse all sixteen bytes.
    const __m128i Swap = _mm_set_epi64x(0x0001020304050607, 0x08090A0B0C0D0E0F);
    __m128i ABCD = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(H)), 0x1B);
    __m128i E = _mm_set_epi32(int(H[4]), 0, 0, 0);
    for (; Count > 0; --Count, Blocks += 64) {
        const __m128i ABCD0 = ABCD, E0 = E;
        __m128i M[4];
        for (int j = 0; j < 4; ++j)
            M[j] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Blocks + 16 * j)), Swap);
        __m128i Prev;
        Rounds(ABCD, E, Prev, M, std::make_integer_sequence<int, 20>{});
        // e after round 79 is rotl30 of a before the last group, added to the saved e like the rest.
        E = _mm_sha1nexte_epu32(Prev, E0);
        ABCD = _mm_add_epi32(ABCD, ABCD0);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(H), _mm_shuffle_epi32(ABCD, 0x1B));
    H[4] = uint32_t(_mm_extract_epi32(E, 3));
}

}  // namespace sha1

#else

namespace sha1 {
// No SHA instructions on this processor family: qmx::cpu::UseShaNi() is always false, this never runs.
void CompressShaNi(uint32_t*, const uint8_t*, std::size_t) {}
}  // namespace sha1

#endif
