#include "engines/sha1.h"

#include <cstring>

#include "engines/base.h"
#include "engines/cpu.h"
#include "engines/exception.h"
#include "engines/hash_blocks.h"

TDCP_sha1::TDCP_sha1(TComponent* AOwner) : TDCP_hash(AOwner) {
    Burn();
    fAlgorithm = "SHA1";
    fHashSize = 160;
    fID = 2;
}

TDCP_sha1::~TDCP_sha1() {
    if (fInitialized) Burn();
}

void TDCP_sha1::Init() {
    Burn();
    CurrentHash[0] = 0x67452301;
    CurrentHash[1] = 0xEFCDAB89;
    CurrentHash[2] = 0x98BADCFE;
    CurrentHash[3] = 0x10325476;
    CurrentHash[4] = 0xC3D2E1F0;
    fInitialized = true;
}

void TDCP_sha1::Burn() {
    LenHi = LenLo = 0;
    Index = 0;
    qmx::wipe_object(HashBuffer, 0);
    qmx::wipe_object(CurrentHash, 0);
    fInitialized = false;
}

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

void TDCP_sha1::Compress(const uint8_t* Blocks, std::size_t Count) {
    if (Count == 0) return;
    if (qmx::cpu::UseShaNi()) {
        sha1::CompressShaNi(CurrentHash, Blocks, Count);
    } else {
        sha1::CompressPortable(CurrentHash, Blocks, Count);
    }
}

void TDCP_sha1::Update(const void* Buffer, int32_t Size) {
    if (!fInitialized) throw Exception("SHA1: Not initialized");
    if (Size <= 0) return;
    qmx::AddBitCount(LenHi, LenLo, Size);
    qmx::FeedBlocks(HashBuffer, Index, Buffer, std::size_t(Size),
                    [this](const uint8_t* Blocks, std::size_t Count) { Compress(Blocks, Count); });
}

void TDCP_sha1::Final(void* Digest) {
    if (!fInitialized) throw Exception("SHA1: Not initialized");
    HashBuffer[Index] = 0x80;
    if (Index >= 56) {
        Compress(HashBuffer, 1);
        qmx::wipe_object(HashBuffer, 0);
    }
    qmx::store32_be(HashBuffer + 56, LenHi);
    qmx::store32_be(HashBuffer + 60, LenLo);
    Compress(HashBuffer, 1);
    auto out = static_cast<uint8_t*>(Digest);
    for (int i = 0; i < 5; ++i) qmx::store32_be(out + 4 * i, CurrentHash[i]);
    Burn();
}
