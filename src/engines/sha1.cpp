#include "engines/sha1.h"

#include <cstring>

#include "engines/base.h"
#include "engines/cpu.h"

using namespace qmx;

template class qmx::TDCP_hashframe<qmx::Sha1Core>;

void Sha1Core::Init() { std::memcpy(H, qmx::Md4FamilyStart, sizeof H); }

namespace sha1 {

void CompressPortable(uint32_t* H, const uint8_t* Blocks, std::size_t Count) {
    uint32_t W[80];
    for (; Count > 0; --Count, Blocks += 64) {
        for (int t = 0; t < 16; ++t) W[t] = qmx::load32_be(Blocks + 4 * t);
        for (int t = 16; t < 80; ++t) W[t] = LRot32(W[t - 3] ^ W[t - 8] ^ W[t - 14] ^ W[t - 16], 1);

        uint32_t a = H[0], b = H[1], c = H[2], d = H[3], e = H[4];
        auto step = [&](uint32_t f, uint32_t k, uint32_t w) {
            const uint32_t t = LRot32(a, 5) + f + e + k + w;
            e = d;
            d = c;
            c = LRot32(b, 30);
            b = a;
            a = t;
        };
        for (int t = 0; t < 20; ++t) step((b & c) | (~b & d), 0x5A827999, W[t]);
        for (int t = 20; t < 40; ++t) step(b ^ c ^ d, 0x6ED9EBA1, W[t]);
        for (int t = 40; t < 60; ++t) step((b & c) | (b & d) | (c & d), 0x8F1BBCDC, W[t]);
        for (int t = 60; t < 80; ++t) step(b ^ c ^ d, 0xCA62C1D6, W[t]);
        H[0] += a;
        H[1] += b;
        H[2] += c;
        H[3] += d;
        H[4] += e;
    }
    qmx::wipe_object(W, 0);
}

}  // namespace sha1

void Sha1Core::Compress(const uint8_t* Blocks, std::size_t Count) {
    if (Count == 0) return;
    if (qmx::cpu::UseShaNi()) {
        sha1::CompressShaNi(H, Blocks, Count);
    } else {
        sha1::CompressPortable(H, Blocks, Count);
    }
}
