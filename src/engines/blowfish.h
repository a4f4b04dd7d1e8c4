// Blowfish (B. Schneier, 1993): 64-bit block, 16 rounds, keys of 8 to 448 bits. Words are taken from and
// written to blocks and keys big-endian, whatever the host's byte order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engines/cipher_frame.h"
#include "engines/words.h"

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

    void Encrypt(const uint8_t* In, uint8_t* Out) const;
    void Decrypt(const uint8_t* In, uint8_t* Out) const;
    // Count whole blocks, several interleaved (ECB and the decryption side of CBC).
    void EncryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const;
    void DecryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const;

private:
    // The 16 rounds on N blocks as word pairs, each round run for every block before the next: one
    // block's rounds are a chain of dependent S-box look-ups, so the processor overlaps the blocks'
    // chains. On return L and R hold the output halves (already swapped back). Decryption takes the
    // P-array backwards.
    template <bool Decrypting, std::size_t N>
    void CryptWords(uint32_t (&L)[N], uint32_t (&R)[N]) const {
        auto P = [this](int i) { return PBox[Decrypting ? 17 - i : i]; };
        for (std::size_t j = 0; j < N; ++j) L[j] ^= P(0);
#pragma GCC unroll 8
        for (int i = 1; i < 17; i += 2) {
            for (std::size_t j = 0; j < N; ++j) R[j] ^= F(L[j]) ^ P(i);
            for (std::size_t j = 0; j < N; ++j) L[j] ^= F(R[j]) ^ P(i + 1);
        }
        for (std::size_t j = 0; j < N; ++j) {
            const uint32_t Left = R[j] ^ P(17);
            R[j] = L[j];
            L[j] = Left;
        }
    }

    static constexpr std::size_t Lanes = 8;  // blocks interleaved by the bulk functions
    template <bool Decrypting, std::size_t N>
    void CryptLanes(const uint8_t* In, uint8_t* Out) const;

    uint32_t F(uint32_t x) const {
        return ((SBox[0][x >> 24] + SBox[1][(x >> 16) & 0xFF]) ^ SBox[2][(x >> 8) & 0xFF]) +
               SBox[3][x & 0xFF];
    }
};

}  // namespace qmx

// The frame's members are compiled once, in blowfish.cpp, where the block functions inline into them.
extern template class qmx::TDCP_cipherframe<qmx::BlowfishCore>;

class TDCP_blowfish final : public qmx::TDCP_cipherframe<qmx::BlowfishCore> {
public:
    using TDCP_cipherframe::TDCP_cipherframe;
};
