// IDEA's lanes (idea_lanes.h) on SSE2's 128-bit vectors: eight blocks at a time.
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

std::size_t idea::simd::CryptSse2(const uint8_t* In, uint8_t* Out, const uint16_t* K, std::size_t Count) {
    return CryptWidth<16>(In, Out, K, Count);
}

#if defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
#pragma clang attribute pop
#endif
