/*
 * Feeds SHA-1's blocks to whichever compression routine the processor supports, and holds the
 * portable one itself. Compress picks the routine at each call, and all three update the same five
 * chaining words that Init sets, so calls can follow one another on one message.
 */
#include "engines/sha1.h"

#include <cstring>

#include "engines/cpu.h"
#include "engines/sha1_rounds.h"
#include "engines/words.h"

using namespace qmx;

template class qmx::TDCP_hashframe<qmx::Sha1Core>;

void Sha1Core::Init() { std::memcpy(H, qmx::Md4FamilyStart, sizeof H); }

namespace sha1 {

void CompressPortable(uint32_t* H, const uint8_t* Blocks, std::size_t Count) {
    // The schedule in a ring of sixteen words: W[t] = rotl1(W[t-3] ^ W[t-8] ^ W[t-14] ^ W[t-16]) takes the
    // place of W[t-16].
    uint32_t W[16];
    uint32_t h[5] = {H[0], H[1], H[2], H[3], H[4]}, v[5] = {h[0], h[1], h[2], h[3], h[4]};
    for (; Count > 0; --Count, Blocks += 64) {
        // The rounds must ask for t in ascending order, because each call from 16 on overwrites a
        // slot: t = 16 builds W[0] from slots 13, 8, 2 and 0.
        auto WK = [&]<int t>() -> uint32_t {
            if constexpr (t < 16) {
                W[t] = qmx::load32_be(Blocks + 4 * t);
            } else {
                W[t & 15] = std::rotl(W[(t - 3) & 15] ^ W[(t - 8) & 15] ^ W[(t - 14) & 15] ^ W[t & 15], 1);
            }
            return W[t & 15] + rounds::K[t / 20];
        };
        rounds::Run<0>(v, WK, std::make_integer_sequence<int, 80>{});
        rounds::Fold(h, v);
    }
    std::memcpy(H, h, sizeof h);
    qmx::wipe_object(W, 0);
    qmx::wipe_object(v, 0);
}

}  // namespace sha1

void Sha1Core::Compress(const uint8_t* Blocks, std::size_t Count) {
    if (Count == 0) return;
    if (qmx::cpu::UseShaNi()) {
        sha1::CompressShaNi(H, Blocks, Count);
    } else if (qmx::cpu::UseSsse3()) {
        sha1::CompressSsse3(H, Blocks, Count);
    } else {
        sha1::CompressPortable(H, Blocks, Count);
    }
}
