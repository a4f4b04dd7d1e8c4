// Blowfish (B. Schneier, 1993): 64-bit block, 16 rounds, keys of 8 to 448 bits. Words are taken from and
// written to blocks and keys big-endian, whatever the host's byte order.
#pragma once

#include <cstdint>

#include "engines/base.h"
#include "engines/cipher_frame.h"

namespace blowfish {

// The initial P-array and S-boxes (blowfish_tables.cpp); never written.
extern const uint32_t PBoxOrg[18];
extern const uint32_t SBoxOrg[4][256];

}  // namespace blowfish

namespace qmx {

struct BlowfishCore {
    static constexpr const char* Name = "Blowfish";
    static constexpr int32_t Id = 5, BlockBits = 64, MaxKeyBits = 448;

    uint32_t SBox[4][256];
    uint32_t PBox[18];

    void SetKey(const uint8_t* Key, int32_t Bits);
    void Burn();

    void Encrypt(const uint8_t* In, uint8_t* Out) const {
        uint32_t L = qmx::load32_be(In), R = qmx::load32_be(In + 4);
        EncryptWords(L, R);
        qmx::store32_be(Out, L);
        qmx::store32_be(Out + 4, R);
    }

    void Decrypt(const uint8_t* In, uint8_t* Out) const {
        uint32_t L = qmx::load32_be(In), R = qmx::load32_be(In + 4);
        DecryptWords(L, R);
        qmx::store32_be(Out, L);
        qmx::store32_be(Out + 4, R);
    }

    // One block as two words; on return L and R hold the output halves (already swapped back).
    void EncryptWords(uint32_t& L, uint32_t& R) const {
        const uint32_t* P = PBox;
        uint32_t xL = L ^ P[0], xR = R;
        xR ^= F(xL) ^ P[1];
        xL ^= F(xR) ^ P[2];
        xR ^= F(xL) ^ P[3];
        xL ^= F(xR) ^ P[4];
        xR ^= F(xL) ^ P[5];
        xL ^= F(xR) ^ P[6];
        xR ^= F(xL) ^ P[7];
        xL ^= F(xR) ^ P[8];
        xR ^= F(xL) ^ P[9];
        xL ^= F(xR) ^ P[10];
        xR ^= F(xL) ^ P[11];
        xL ^= F(xR) ^ P[12];
        xR ^= F(xL) ^ P[13];
        xL ^= F(xR) ^ P[14];
        xR ^= F(xL) ^ P[15];
        xL ^= F(xR) ^ P[16];
        L = xR ^ P[17];
        R = xL;
    }

    void DecryptWords(uint32_t& L, uint32_t& R) const {
        const uint32_t* P = PBox;
        uint32_t xL = L ^ P[17], xR = R;
        xR ^= F(xL) ^ P[16];
        xL ^= F(xR) ^ P[15];
        xR ^= F(xL) ^ P[14];
        xL ^= F(xR) ^ P[13];
        xR ^= F(xL) ^ P[12];
        xL ^= F(xR) ^ P[11];
        xR ^= F(xL) ^ P[10];
        xL ^= F(xR) ^ P[9];
        xR ^= F(xL) ^ P[8];
        xL ^= F(xR) ^ P[7];
        xR ^= F(xL) ^ P[6];
        xL ^= F(xR) ^ P[5];
        xR ^= F(xL) ^ P[4];
        xL ^= F(xR) ^ P[3];
        xR ^= F(xL) ^ P[2];
        xL ^= F(xR) ^ P[1];
        L = xR ^ P[0];
        R = xL;
    }

private:
    uint32_t F(uint32_t x) const {
        return ((SBox[0][x >> 24] + SBox[1][(x >> 16) & 0xFF]) ^ SBox[2][(x >> 8) & 0xFF]) +
               SBox[3][x & 0xFF];
    }
};

}  // namespace qmx

class TDCP_blowfish final : public qmx::TDCP_cipherframe<qmx::BlowfishCore> {
public:
    using TDCP_cipherframe::TDCP_cipherframe;
};
