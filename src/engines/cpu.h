// Processor features behind the engines' fast paths (AES-NI and VAES for Rijndael, SSSE3 and SHA-NI for
// SHA-1, SSE2 and AVX2 for IDEA).
//
// The program is built for any x86-64 or 32-bit x86 processor; the instructions are used only where
// cpuid reports them, read once. Each fast path has the portable table-driven code beside it, and tests
// and benchmarks can force that code so both are checked against the same vectors on whatever machine
// runs them.
#pragma once

namespace qmx::cpu {

// The features as bits of a set, for Mask.
enum Feature : unsigned {
    AesNi = 1u << 0,
    ShaNi = 1u << 1,
    Sse2 = 1u << 2,
    Ssse3 = 1u << 3,
    Avx2 = 1u << 4,
    Vaes256 = 1u << 5,
    Vaes512 = 1u << 6,
};

// Whether the fast path may run: the processor has the instructions and they are not masked. Cheap enough to
// ask once per call of a block or compression function.
bool UseAesNi();
bool UseShaNi();
bool UseSse2();  // every x86-64 has it, not every 32-bit x86; the portable code stands beside it
bool UseSsse3();
bool UseAvx2();
// VAES on 256-bit registers; on 512-bit ones only where AVX-512 runs them at twice the blocks of the
// 256-bit ones without slowing the clock (AMD's; on Intel's the 256-bit width is as fast).
bool UseVaes256();
bool UseVaes512();

// What the processor offers, whatever is forced.
bool HasAesNi();
bool HasShaNi();
bool HasSse2();
bool HasSsse3();
bool HasAvx2();
bool HasVaes256();
bool HasVaes512();

// true: every engine takes its portable code from now on; false: the detected features decide again.
void ForcePortable(bool Portable);
// The features (Feature bits) the engines leave unused from now on, so a narrower path runs on a processor
// that has a wider one; 0: the detected features decide again. ForcePortable(true) masks every feature.
void Mask(unsigned Features);

}  // namespace qmx::cpu
