// IDEA on many blocks at once with vector instructions: one vector lane holds one 16-bit word of one
// block, so a round over eight (SSE2) or sixteen (AVX2) blocks costs what the scalar code spends on one.
// The lanes are written once here, for any width, in the compilers' vector extension (GCC's and clang's
// vector_size types: operators work lane by lane); only the high half of the products (MulHi) needs an
// instruction by name. idea_sse2.cpp and idea_avx2.cpp each compile them at their width for their
// instructions. The scalar code in idea.cpp stays for the remaining blocks, single blocks, CBC
// encryption and processors without these instructions.
//
// Layout: the blocks' big-endian words are byte-swapped and transposed so that vector X1 holds word 1
// of every block, X2 word 2 and so on. The unpack instructions work inside 128-bit halves, so with
// 256-bit vectors the blocks land in the lanes in another order; the inverse transposition puts them
// back.
//
// This header is included by files compiled for SSE2 or AVX2, so the code it defines has internal
// linkage (no other file's copy, compiled for other instructions, may stand in for it), and it includes
// nothing that other files could share compiled code with: <type_traits> and <utility> only for types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace idea::simd {

// Count blocks from In to Out under the subkeys K (EK or DK) in groups of 8 / 16; returns how many
// were done (Count rounded down to the group). Only to be called when qmx::cpu::UseSse2() / UseAvx2().
std::size_t CryptSse2(const uint8_t* In, uint8_t* Out, const uint16_t* K, std::size_t Count);
std::size_t CryptAvx2(const uint8_t* In, uint8_t* Out, const uint16_t* K, std::size_t Count);

namespace {

template <class V>
inline V Load(const uint8_t* p) {
    V v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}
template <class V>
inline void Store(uint8_t* p, V v) {
    __builtin_memcpy(p, &v, sizeof v);
}
template <class V>
inline V Set(uint16_t w) {
    return V{} + w;
}
template <class V>
inline V Swap(V a) {
    return (a << 8) | (a >> 8);
}

// What the unpack instructions do: inside each 128-bit part, units of G words from the low (High = 0)
// or high half of a and b taken in turn.
template <std::size_t G, std::size_t High, class V, std::size_t... I>
inline V Unpack(V a, V b, std::index_sequence<I...>) {
    constexpr std::size_t Words = sizeof(V) / 2;
    return __builtin_shufflevector(
        a, b, int(I / 8 * 8 + (I % 8 / G / 2 + High * 4 / G) * G + I % G + I % 8 / G % 2 * Words)...);
}
template <std::size_t G, std::size_t High, class V>
inline V Unpack(V a, V b) {
    return Unpack<G, High>(a, b, std::make_index_sequence<sizeof(V) / 2>());
}
template <class V>
inline V Lo16(V a, V b) {
    return Unpack<1, 0>(a, b);
}
template <class V>
inline V Hi16(V a, V b) {
    return Unpack<1, 1>(a, b);
}
template <class V>
inline V Lo32(V a, V b) {
    return Unpack<2, 0>(a, b);
}
template <class V>
inline V Hi32(V a, V b) {
    return Unpack<2, 1>(a, b);
}
template <class V>
inline V Lo64(V a, V b) {
    return Unpack<4, 0>(a, b);
}
template <class V>
inline V Hi64(V a, V b) {
    return Unpack<4, 1>(a, b);
}

// x * k modulo 2^16 + 1, the word 0 standing for 2^16, as IdeaCore::Mul: with the product's halves
// lo and hi, lo - hi, plus 1 where lo < hi; where x or k is 0 the product is 1 - x - k instead.
// The high halves of the lanes' 32-bit products, the one operation said by its instruction (below).
template <class V>
inline V MulHi(V a, V b);

template <class V>
inline V Mul(V x, V k) {
    const V lo = x * k, hi = MulHi(x, k);
    const V noBorrow = V(hi <= lo);  // all ones where hi <= lo
    const V r = (lo - hi) + (noBorrow + 1);
    const auto special = (x == 0) | (k == 0);
    return special ? V(1 - (x + k)) : r;
}

template <class V>
inline void Crypt(const uint8_t* In, uint8_t* Out, const uint16_t* K) {
    constexpr std::size_t W = sizeof(V);
    // Four vectors of two blocks per 128 bits, into one vector per word.
    const V b0 = Swap(Load<V>(In)), b1 = Swap(Load<V>(In + W)), b2 = Swap(Load<V>(In + 2 * W)),
            b3 = Swap(Load<V>(In + 3 * W));
    const V t0 = Lo16(b0, b1), t1 = Hi16(b0, b1), t2 = Lo16(b2, b3), t3 = Hi16(b2, b3);
    const V u0 = Lo16(t0, t1), u1 = Hi16(t0, t1), u2 = Lo16(t2, t3), u3 = Hi16(t2, t3);
    V X1 = Lo64(u0, u2), X2 = Hi64(u0, u2), X3 = Lo64(u1, u3), X4 = Hi64(u1, u3);

    for (int r = 0; r < 8; ++r, K += 6) {
        X1 = Mul(X1, Set<V>(K[0]));
        X2 += Set<V>(K[1]);
        X3 += Set<V>(K[2]);
        X4 = Mul(X4, Set<V>(K[3]));
        V T0 = Mul(X1 ^ X3, Set<V>(K[4]));
        const V T1 = Mul(T0 + (X2 ^ X4), Set<V>(K[5]));
        T0 += T1;
        X1 ^= T1;
        X4 ^= T0;
        const V NewX2 = X3 ^ T1;  // the middle words cross
        X3 = X2 ^ T0;
        X2 = NewX2;
    }
    // Output transformation, undoing the last crossing.
    X1 = Mul(X1, Set<V>(K[0]));
    X4 = Mul(X4, Set<V>(K[3]));
    const V Y2 = X3 + Set<V>(K[1]), Y3 = X2 + Set<V>(K[2]);

    const V v0 = Lo16(X1, Y2), v1 = Hi16(X1, Y2), v2 = Lo16(Y3, X4), v3 = Hi16(Y3, X4);
    Store(Out, Swap(Lo32(v0, v2)));
    Store(Out + W, Swap(Hi32(v0, v2)));
    Store(Out + 2 * W, Swap(Lo32(v1, v3)));
    Store(Out + 3 * W, Swap(Hi32(v1, v3)));
}

#if defined(__x86_64__) || defined(__i386__)

typedef uint16_t Words8 __attribute__((vector_size(16)));   // SSE2
typedef uint16_t Words16 __attribute__((vector_size(32)));  // AVX2

template <class V>
inline V MulHi(V a, V b) {
    if constexpr (sizeof(V) == 16)
        return V(_mm_mulhi_epu16(__m128i(a), __m128i(b)));
    else
        return V(_mm256_mulhi_epu16(__m256i(a), __m256i(b)));
}

// CryptSse2 (Bytes 16) or CryptAvx2 (Bytes 32).
template <std::size_t Bytes>
std::size_t CryptWidth(const uint8_t* In, uint8_t* Out, const uint16_t* K, std::size_t Count) {
    using V = std::conditional_t<Bytes == 16, Words8, Words16>;
    std::size_t Done = 0;
    constexpr std::size_t Blocks = Bytes / 2;  // one per word of a vector
    for (; Count - Done >= Blocks; Done += Blocks) Crypt<V>(In + 8 * Done, Out + 8 * Done, K);
    return Done;
}

#else

// No x86 vectors on this processor family: qmx::cpu::UseSse2() and UseAvx2() are always false, this
// never runs.
template <std::size_t Bytes>
std::size_t CryptWidth(const uint8_t*, uint8_t*, const uint16_t*, std::size_t) {
    return 0;
}

#endif

}  // namespace
}  // namespace idea::simd
