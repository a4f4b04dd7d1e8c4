#include "engines/cpu.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace qmx::cpu {

namespace {

struct Features {
    bool Aes = false, Sha = false, Sse2 = false, Ssse3 = false, Avx2 = false, Vaes256 = false,
         Vaes512 = false;
};

bool AuthenticAmd() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    // The vendor string is in EBX, EDX, ECX: "Auth" "enti" "cAMD".
    return __get_cpuid(0, &a, &b, &c, &d) && b == 0x68747541 && d == 0x69746e65 && c == 0x444d4163;
#else
    return false;
#endif
}

Features Detect() {
    Features f;
#if defined(__x86_64__) || defined(__i386__)
    unsigned a, b, c, d;
    // Leaf 1: AES-NI, and SSSE3 / SSE4.1 for the byte shuffles and lane extracts beside it.
    if (__get_cpuid(1, &a, &b, &c, &d)) {
        f.Sse2 = d & bit_SSE2;
        f.Ssse3 = f.Sse2 && (c & bit_SSSE3);
        const bool sse = (c & bit_SSSE3) && (c & bit_SSE4_1);
        f.Aes = sse && (c & bit_AES);
        // The 256-bit registers need the operating system's support too: XGETBV says whether it
        // saves the XMM and YMM state.
        bool ymm = false, zmm = false;
        if (c & bit_OSXSAVE) {
            unsigned lo, hi;
            asm("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
            ymm = (lo & 6) == 6;
            zmm = (lo & 0xE6) == 0xE6;  // and the mask and upper ZMM state
        }
        // Leaf 7, sub-leaf 0: the SHA extensions and AVX2.
        if (__get_cpuid_count(7, 0, &a, &b, &c, &d)) {
            f.Sha = sse && (b & bit_SHA);
            f.Avx2 = ymm && (b & bit_AVX2);
            f.Vaes256 = f.Aes && f.Avx2 && (c & bit_VAES);
            f.Vaes512 = f.Vaes256 && zmm && (b & bit_AVX512F) && AuthenticAmd();
        }
    }
#endif
    return f;
}

const Features& Detected() {
    static const Features f = Detect();
    return f;
}

std::atomic<unsigned> Masked{0};

bool Use(bool Has, Feature F) { return Has && !(Masked.load(std::memory_order_relaxed) & F); }

}  // namespace

bool HasAesNi() { return Detected().Aes; }
bool HasShaNi() { return Detected().Sha; }
bool HasSse2() { return Detected().Sse2; }
bool HasSsse3() { return Detected().Ssse3; }
bool HasAvx2() { return Detected().Avx2; }
bool HasVaes256() { return Detected().Vaes256; }
bool HasVaes512() { return Detected().Vaes512; }
bool UseAesNi() { return Use(Detected().Aes, AesNi); }
bool UseShaNi() { return Use(Detected().Sha, ShaNi); }
bool UseSse2() { return Use(Detected().Sse2, Sse2); }
bool UseSsse3() { return Use(Detected().Ssse3, Ssse3); }
bool UseAvx2() { return Use(Detected().Avx2, Avx2); }
bool UseVaes256() { return Use(Detected().Vaes256, Vaes256); }
bool UseVaes512() { return Use(Detected().Vaes512, Vaes512); }
void ForcePortable(bool Portable) { Mask(Portable ? ~0u : 0u); }
void Mask(unsigned Features) { Masked.store(Features, std::memory_order_relaxed); }

}  // namespace qmx::cpu
