// SHA-1's eighty rounds, unrolled at compile time: the portable code and the vector-schedule paths
// (sha1_ssse3.cpp, sha1_avx2.cpp) share them, each compiled for its own instruction set.
//
// The five working variables stay in place and their roles turn by one slot every round, so no round
// moves a value: in round t, a is v[(5 - t % 5) % 5] and b, c, d, e follow it cyclically. The round adds
// everything that does not depend on the previous round's a first, so the chain from one round to the
// next is a rotation and one addition.
#pragma once

#include <bit>
#include <cstdint>
#include <utility>

// Eighty rounds make one long function; the compiler would call it out of line with the variables in
// memory, where every round's chain would run through a store and a load.
#define QMX_SHA1_INLINE [[gnu::always_inline]] inline

namespace sha1::rounds {

inline constexpr uint32_t K[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};

template <int t>
QMX_SHA1_INLINE uint32_t F(uint32_t b, uint32_t c, uint32_t d) {
    if constexpr (t < 20) {
        return d ^ (b & (c ^ d));  // choose
    } else if constexpr (t >= 40 && t < 60) {
        return (b & c) + (d & (b ^ c));  // majority; the two terms share no bit
    } else {
        return b ^ c ^ d;  // parity
    }
}

// Round t with its schedule word plus constant.
template <int t>
QMX_SHA1_INLINE void Round(uint32_t (&v)[5], uint32_t WK) {
    constexpr int a = (5 - t % 5) % 5, b = (a + 1) % 5, c = (a + 2) % 5, d = (a + 3) % 5, e = (a + 4) % 5;
    v[e] = std::rotl(v[a], 5) + (v[e] + WK + F<t>(v[b], v[c], v[d]));
    v[b] = std::rotl(v[b], 30);
}

// Rounds First .. First + sizeof...(i) - 1 with WK(t) giving each round's word plus constant.
template <int First, class Words, int... i>
QMX_SHA1_INLINE void Run(uint32_t (&v)[5], Words&& WK, std::integer_sequence<int, i...>) {
    (Round<First + i>(v, WK.template operator()<First + i>()), ...);
}

// Adds the block's result into the chaining words, and starts the next block's variables from them. The
// chaining words stay in local variables over all the blocks: the caller's H might share memory with the
// stored schedule words, so the compiler would store and load it again at every block.
QMX_SHA1_INLINE void Fold(uint32_t (&h)[5], uint32_t (&v)[5]) {
    for (int i = 0; i < 5; ++i) v[i] = h[i] += v[i];
}

}  // namespace sha1::rounds
