// CAST-128 of RFC 2144: 64-bit block, keys of 8 to 128 bits in whole bytes, zero-padded on the right
// to 16 bytes; 12 rounds for keys of 80 bits or less, 16 above. Words are big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engines/cipher_frame.h"

namespace cast128 {

// The eight S-boxes of RFC 2144 Appendix A (cast128_tables.cpp).
extern const uint32_t SBox1[256], SBox2[256], SBox3[256], SBox4[256];
extern const uint32_t SBox5[256], SBox6[256], SBox7[256], SBox8[256];

}  // namespace cast128

namespace qmx {

struct Cast128Core {
    static constexpr const char* Name = "Cast128";
    static constexpr int32_t Id = 7, BlockBits = 64, MaxKeyBits = 128;

    // Words 0..15: masking subkeys Km1..Km16; words 16..31: rotation subkeys Kr1..Kr16 (low 5 bits).
    uint32_t KeyData[32];
    int32_t Rounds = 0;  // 12 or 16 once keyed; Burn leaves it alone

    void SetKey(const uint8_t* Key, int32_t Bits);
    void Encrypt(const uint8_t* In, uint8_t* Out) const;
    void Decrypt(const uint8_t* In, uint8_t* Out) const;
    // Count whole blocks, several interleaved (ECB and the decryption side of CBC).
    void EncryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const;
    void DecryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const;
    void Burn();

private:
    static constexpr std::size_t Lanes = 6;  // blocks interleaved by the bulk functions
};

}  // namespace qmx

extern template class qmx::TDCP_cipherframe<qmx::Cast128Core>;

class TDCP_cast128 final : public qmx::TDCP_cipherframe<qmx::Cast128Core> {
public:
    using TDCP_cipherframe::TDCP_cipherframe;
};
