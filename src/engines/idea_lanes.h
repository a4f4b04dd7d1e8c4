// IDEA on many blocks at once with vector instructions: one vector lane holds one 16-bit word of one
// block, so a round over eight (SSE2) or sixteen (AVX2) blocks costs what the scalar code spends on one.
// The round is written once here over a set of vector operations S; idea_sse2.cpp and idea_avx2.cpp
// supply them. The scalar code in idea.cpp stays for the remaining blocks, single blocks, CBC
// encryption and processors without these instructions.
//
// Layout: the blocks' big-endian words are byte-swapped and transposed so that vector X1 holds word 1
// of every block, X2 word 2 and so on. The unpack instructions work inside 128-bit halves, so with
// 256-bit vectors the blocks land in the lanes in another order; the inverse transposition puts them
// back.
//
// This header is included by a file compiled for AVX2, so it includes nothing that other files could
// share compiled code with beyond <cstddef> and <cstdint>.
#pragma once

#include <cstddef>
#include <cstdint>

namespace idea::simd {

// Count blocks from In to Out under the subkeys K (EK or DK) in groups of 8 / 16; returns how many
// were done (Count rounded down to the group). Only to be called when qmx::cpu::UseSse2() / UseAvx2().
std::size_t CryptSse2(const uint8_t* In, uint8_t* Out, const uint16_t* K, std::size_t Count);
std::size_t CryptAvx2(const uint8_t* In, uint8_t* Out, const uint16_t* K, std::size_t Count);

// x * k modulo 2^16 + 1, the word 0 standing for 2^16, as IdeaCore::Mul: with the product's halves
// lo and hi, lo - hi, plus 1 where lo < hi; where x or k is 0 the product is 1 - x - k instead.
template <class S>
inline typename S::V Mul(typename S::V x, typename S::V k) {
    using V = typename S::V;
    const V zero = S::Set(0), one = S::Set(1);
    const V lo = S::MulLo(x, k), hi = S::MulHi(x, k);
    const V noBorrow = S::Eq(S::SubSat(hi, lo), zero);  // all ones where hi <= lo
    const V r = S::Add(S::Sub(lo, hi), S::Add(noBorrow, one));
    const V special = S::Or(S::Eq(x, zero), S::Eq(k, zero));
    return S::Or(S::AndNot(special, r), S::And(special, S::Sub(S::Sub(one, x), k)));
}

template <class S>
inline void Crypt(const uint8_t* In, uint8_t* Out, const uint16_t* K) {
    using V = typename S::V;
    constexpr std::size_t W = sizeof(V);
    // Four vectors of two blocks per 128 bits, into one vector per word.
    const V b0 = S::Swap(S::Load(In)), b1 = S::Swap(S::Load(In + W)), b2 = S::Swap(S::Load(In + 2 * W)),
            b3 = S::Swap(S::Load(In + 3 * W));
    const V t0 = S::Lo16(b0, b1), t1 = S::Hi16(b0, b1), t2 = S::Lo16(b2, b3), t3 = S::Hi16(b2, b3);
    const V u0 = S::Lo16(t0, t1), u1 = S::Hi16(t0, t1), u2 = S::Lo16(t2, t3), u3 = S::Hi16(t2, t3);
    V X1 = S::Lo64(u0, u2), X2 = S::Hi64(u0, u2), X3 = S::Lo64(u1, u3), X4 = S::Hi64(u1, u3);

    for (int r = 0; r < 8; ++r, K += 6) {
        X1 = Mul<S>(X1, S::Set(K[0]));
        X2 = S::Add(X2, S::Set(K[1]));
        X3 = S::Add(X3, S::Set(K[2]));
        X4 = Mul<S>(X4, S::Set(K[3]));
        V T0 = Mul<S>(S::Xor(X1, X3), S::Set(K[4]));
        const V T1 = Mul<S>(S::Add(T0, S::Xor(X2, X4)), S::Set(K[5]));
        T0 = S::Add(T0, T1);
        X1 = S::Xor(X1, T1);
        X4 = S::Xor(X4, T0);
        const V NewX2 = S::Xor(X3, T1);  // the middle words cross
        X3 = S::Xor(X2, T0);
        X2 = NewX2;
    }
    // Output transformation, undoing the last crossing.
    X1 = Mul<S>(X1, S::Set(K[0]));
    X4 = Mul<S>(X4, S::Set(K[3]));
    const V Y2 = S::Add(X3, S::Set(K[1])), Y3 = S::Add(X2, S::Set(K[2]));

    const V v0 = S::Lo16(X1, Y2), v1 = S::Hi16(X1, Y2), v2 = S::Lo16(Y3, X4), v3 = S::Hi16(Y3, X4);
    S::Store(Out, S::Swap(S::Lo32(v0, v2)));
    S::Store(Out + W, S::Swap(S::Hi32(v0, v2)));
    S::Store(Out + 2 * W, S::Swap(S::Lo32(v1, v3)));
    S::Store(Out + 3 * W, S::Swap(S::Hi32(v1, v3)));
}

template <class S>
std::size_t CryptGroups(const uint8_t* In, uint8_t* Out, const uint16_t* K, std::size_t Count) {
    std::size_t Done = 0;
    for (; Count - Done >= S::Blocks; Done += S::Blocks) Crypt<S>(In + 8 * Done, Out + 8 * Done, K);
    return Done;
}

}  // namespace idea::simd
