// The vector operations of IDEA's lanes (idea_lanes.h) with AVX2: sixteen blocks at a time.
//
// This whole file is compiled for AVX2 (the pragmas below, before any include: GCC's for the file,
// clang's for every function declared up to its pop at the end), and it includes only idea_lanes.h,
// so no code of another file is compiled here; the program reaches it only through CryptAvx2, when
// qmx::cpu::UseAvx2() says the processor has AVX2.
#if defined(__x86_64__) || defined(__i386__)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC target("avx2")
#endif
#endif

#include "engines/idea_lanes.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

namespace idea::simd {

namespace {

struct Avx2 {
    using V = __m256i;
    static constexpr std::size_t Blocks = 16;
    static V Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    static void Store(uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
    static V Set(uint16_t w) { return _mm256_set1_epi16(short(w)); }
    static V Add(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    static V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
    static V Eq(V a, V b) { return _mm256_cmpeq_epi16(a, b); }
    static V MulLo(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V MulHi(V a, V b) { return _mm256_mulhi_epu16(a, b); }
    static V SubSat(V a, V b) { return _mm256_subs_epu16(a, b); }
    static V Swap(V a) { return _mm256_or_si256(_mm256_slli_epi16(a, 8), _mm256_srli_epi16(a, 8)); }
    static V Lo16(V a, V b) { return _mm256_unpacklo_epi16(a, b); }
    static V Hi16(V a, V b) { return _mm256_unpackhi_epi16(a, b); }
    static V Lo32(V a, V b) { return _mm256_unpacklo_epi32(a, b); }
    static V Hi32(V a, V b) { return _mm256_unpackhi_epi32(a, b); }
    static V Lo64(V a, V b) { return _mm256_unpacklo_epi64(a, b); }
    static V Hi64(V a, V b) { return _mm256_unpackhi_epi64(a, b); }
};

}  // namespace

std::size_t CryptAvx2(const uint8_t* In, uint8_t* Out, const uint16_t* K, std::size_t Count) {
    return CryptGroups<Avx2>(In, Out, K, Count);
}

}  // namespace idea::simd

#else

// No x86 vectors on this processor family: qmx::cpu::UseAvx2() is always false, this never runs.
std::size_t idea::simd::CryptAvx2(const uint8_t*, uint8_t*, const uint16_t*, std::size_t) { return 0; }

#endif

#if defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
#pragma clang attribute pop
#endif
