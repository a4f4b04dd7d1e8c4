#include "engines/cpu.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace qmx::cpu {

namespace {

struct Features {
    bool Aes = false, Sha = false;
};

Features Detect() {
    Features f;
#if defined(__x86_64__) || defined(__i386__)
    unsigned a, b, c, d;
    // Leaf 1: AES-NI, and SSSE3 / SSE4.1 for the byte shuffles and lane extracts beside it.
    if (__get_cpuid(1, &a, &b, &c, &d)) {
        const bool sse = (c & bit_SSSE3) && (c & bit_SSE4_1);
        f.Aes = sse && (c & bit_AES);
        // Leaf 7, sub-leaf 0: the SHA extensions.
        if (__get_cpuid_count(7, 0, &a, &b, &c, &d)) f.Sha = sse && (b & bit_SHA);
    }
#endif
    return f;
}

const Features& Detected() {
    static const Features f = Detect();
    return f;
}

std::atomic<bool> Forced{false};

}  // namespace

bool HasAesNi() { return Detected().Aes; }
bool HasShaNi() { return Detected().Sha; }
bool UseAesNi() { return Detected().Aes && !Forced.load(std::memory_order_relaxed); }
bool UseShaNi() { return Detected().Sha && !Forced.load(std::memory_order_relaxed); }
void ForcePortable(bool Portable) { Forced.store(Portable, std::memory_order_relaxed); }

}  // namespace qmx::cpu
