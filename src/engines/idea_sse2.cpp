// The vector operations of IDEA's lanes (idea_lanes.h) with SSE2: eight blocks at a time.
//
// Every x86-64 processor has SSE2, but a 32-bit x86 build may not assume it: this whole file is compiled
// for SSE2 (the pragmas below, before any include, as in idea_avx2.cpp), and the program reaches it only
// through CryptSse2, when qmx::cpu::UseSse2() says the processor has it.
#if defined(__x86_64__) || defined(__i386__)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse2"))), apply_to = function)
#else
#pragma GCC target("sse2")
#endif
#endif

#include "engines/idea_lanes.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

namespace idea::simd {

namespace {

struct Sse2 {
    using V = __m128i;
    static constexpr std::size_t Blocks = 8;
    static V Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static void Store(uint8_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
    static V Set(uint16_t w) { return _mm_set1_epi16(short(w)); }
    static V Add(V a, V b) { return _mm_add_epi16(a, b); }
    static V Sub(V a, V b) { return _mm_sub_epi16(a, b); }
    static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    static V And(V a, V b) { return _mm_and_si128(a, b); }
    static V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }  // ~a & b
    static V Eq(V a, V b) { return _mm_cmpeq_epi16(a, b); }
    static V MulLo(V a, V b) { return _mm_mullo_epi16(a, b); }
    static V MulHi(V a, V b) { return _mm_mulhi_epu16(a, b); }
    static V SubSat(V a, V b) { return _mm_subs_epu16(a, b); }
    static V Swap(V a) { return _mm_or_si128(_mm_slli_epi16(a, 8), _mm_srli_epi16(a, 8)); }
    static V Lo16(V a, V b) { return _mm_unpacklo_epi16(a, b); }
    static V Hi16(V a, V b) { return _mm_unpackhi_epi16(a, b); }
    static V Lo32(V a, V b) { return _mm_unpacklo_epi32(a, b); }
    static V Hi32(V a, V b) { return _mm_unpackhi_epi32(a, b); }
    static V Lo64(V a, V b) { return _mm_unpacklo_epi64(a, b); }
    static V Hi64(V a, V b) { return _mm_unpackhi_epi64(a, b); }
};

}  // namespace

std::size_t CryptSse2(const uint8_t* In, uint8_t* Out, const uint16_t* K, std::size_t Count) {
    return CryptGroups<Sse2>(In, Out, K, Count);
}

}  // namespace idea::simd

#else

// No x86 vectors on this processor family: qmx::cpu::UseSse2() is always false, this never runs.
std::size_t idea::simd::CryptSse2(const uint8_t*, uint8_t*, const uint16_t*, std::size_t) { return 0; }

#endif

#if defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
#pragma clang attribute pop
#endif
