// IDEA's lanes (idea_lanes.h) on AVX2's 256-bit vectors: sixteen blocks at a time.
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

std::size_t idea::simd::CryptAvx2(const uint8_t* In, uint8_t* Out, const uint16_t* K, std::size_t Count) {
    return CryptWidth<32>(In, Out, K, Count);
}

#if defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
#pragma clang attribute pop
#endif
