#include "engines/blowfish.h"

#include <cstring>

using namespace qmx;

void BlowfishCore::SetKey(const uint8_t* Key, int32_t Bits) {
    std::memcpy(SBox, blowfish::SBoxOrg, sizeof SBox);
    std::memcpy(PBox, blowfish::PBoxOrg, sizeof PBox);

    // The key bytes form one endless cyclic stream, four to a P word; a word may straddle the wrap.
    const int32_t n = Bits / 8;
    int32_t k = 0;
    for (uint32_t& p : PBox) {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i) {
            w = (w << 8) | Key[k];
            k = (k + 1) % n;
        }
        p ^= w;
    }

    // Replace P0..P17, then S0..S3, two words per encryption of the running block, each encryption
    // under the tables as they stand: 9 + 512 encryptions.
    uint32_t L = 0, R = 0;
    for (int j = 0; j < 18; j += 2) {
        EncryptWords(L, R);
        PBox[j] = L;
        PBox[j + 1] = R;
    }
    for (auto& Box : SBox)
        for (int i = 0; i < 256; i += 2) {
            EncryptWords(L, R);
            Box[i] = L;
            Box[i + 1] = R;
        }
}

void BlowfishCore::Burn() {
    qmx::wipe(SBox, sizeof SBox, 0xFF);
    qmx::wipe(PBox, sizeof PBox, 0xFF);
}
