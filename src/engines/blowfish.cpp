#include "engines/blowfish.h"

#include <cstring>

using namespace qmx;

template class qmx::TDCP_cipherframe<qmx::BlowfishCore>;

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
    uint32_t L[1] = {0}, R[1] = {0};
    for (int j = 0; j < 18; j += 2) {
        CryptWords<false>(L, R);
        PBox[j] = L[0];
        PBox[j + 1] = R[0];
    }
    for (auto& Box : SBox)
        for (int i = 0; i < 256; i += 2) {
            CryptWords<false>(L, R);
            Box[i] = L[0];
            Box[i + 1] = R[0];
        }
}

template <bool Decrypting, std::size_t N>
void BlowfishCore::CryptLanes(const uint8_t* In, uint8_t* Out) const {
    uint32_t L[N], R[N];
    for (std::size_t j = 0; j < N; ++j) {
        L[j] = qmx::load32_be(In + 8 * j);
        R[j] = qmx::load32_be(In + 8 * j + 4);
    }
    CryptWords<Decrypting>(L, R);
    for (std::size_t j = 0; j < N; ++j) {
        qmx::store32_be(Out + 8 * j, L[j]);
        qmx::store32_be(Out + 8 * j + 4, R[j]);
    }
}

void BlowfishCore::Encrypt(const uint8_t* In, uint8_t* Out) const { CryptLanes<false, 1>(In, Out); }
void BlowfishCore::Decrypt(const uint8_t* In, uint8_t* Out) const { CryptLanes<true, 1>(In, Out); }

void BlowfishCore::EncryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const {
    qmx::InLanes<Lanes, 8>(In, Out, Count, [this](auto n, const uint8_t* i, uint8_t* o) {
        CryptLanes<false, decltype(n)::value>(i, o);
    });
}

void BlowfishCore::DecryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const {
    qmx::InLanes<Lanes, 8>(In, Out, Count, [this](auto n, const uint8_t* i, uint8_t* o) {
        CryptLanes<true, decltype(n)::value>(i, o);
    });
}

void BlowfishCore::Burn() {
    qmx::wipe(SBox, sizeof SBox, 0xFF);
    qmx::wipe(PBox, sizeof PBox, 0xFF);
}
