// IDEA: 64-bit block, 8 rounds and an output transformation, 128-bit key; shorter keys (down to one
// byte) are zero-padded on the right to 16 bytes. Words of key and block are big-endian 16-bit.
#pragma once

#include <cstdint>

#include "engines/cipher_frame.h"

namespace qmx {

struct IdeaCore {
    static constexpr const char* Name = "IDEA";
    static constexpr int32_t Id = 12, BlockBits = 64, MaxKeyBits = 128;

    uint16_t EK[52];  // encryption subkeys Z1..Z52
    uint16_t DK[52];  // decryption subkeys, in the order the same block routine reads them

    // Multiplication modulo 2^16 + 1, the word 0 standing for 2^16; x := x * y.
    static void Mul(uint16_t& x, uint16_t y) {
        const uint32_t p = uint32_t(x) * y;
        if (p != 0) {
            const uint16_t lo = uint16_t(p), hi = uint16_t(p >> 16);
            x = uint16_t(lo - hi + (lo < hi ? 1 : 0));
        } else {
            x = uint16_t(1 - x - y);  // one factor was 2^16 = -1
        }
    }
    // The inverse under Mul; 0 (2^16) and 1 are their own inverses.
    static uint16_t MulInv(uint16_t x);
    static void InvertKey(const uint16_t* EK, uint16_t* DK);

    void SetKey(const uint8_t* Key, int32_t Bits);
    void Encrypt(const uint8_t* In, uint8_t* Out) const;
    void Decrypt(const uint8_t* In, uint8_t* Out) const;
    // Count whole blocks, many at a time (ECB and the decryption side of CBC).
    void EncryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const;
    void DecryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const;
    void Burn();
};

}  // namespace qmx

extern template class qmx::TDCP_cipherframe<qmx::IdeaCore>;

class TDCP_idea final : public qmx::TDCP_cipherframe<qmx::IdeaCore> {
public:
    using TDCP_cipherframe::TDCP_cipherframe;
};
