// GOST 28147-89 in its simple substitution mode: 64-bit block, 32 rounds, a key of up to 256 bits
// (eight subkeys) zero-padded at its end. Words of key and block are little-endian.
#pragma once

#include <array>
#include <cstdint>

#include "engines/cipher_frame.h"

namespace qmx {

struct GostCore {
    static constexpr const char* Name = "Gost";
    static constexpr int32_t Id = 8, BlockBits = 64, MaxKeyBits = 256;

    // The boxes k1..k8 (outputs for inputs 0..15); k(i+1) substitutes bits 4i..4i+3 of the round
    // function's input. The test parameter set published with GOST R 34.11-94.
    static constexpr uint8_t SBox[8][16] = {
        {4, 10, 9, 2, 13, 8, 0, 14, 6, 11, 1, 12, 7, 15, 5, 3},
        {14, 11, 4, 12, 6, 13, 15, 10, 2, 3, 8, 1, 0, 7, 5, 9},
        {5, 8, 1, 13, 10, 3, 4, 2, 14, 15, 12, 7, 6, 0, 9, 11},
        {7, 13, 10, 1, 0, 8, 9, 15, 14, 4, 6, 12, 11, 2, 5, 3},
        {6, 12, 7, 1, 5, 15, 13, 8, 4, 10, 9, 14, 0, 3, 11, 2},
        {4, 11, 10, 0, 7, 2, 1, 13, 3, 6, 8, 5, 9, 12, 15, 14},
        {13, 11, 4, 1, 3, 15, 5, 9, 0, 10, 14, 7, 6, 8, 2, 12},
        {1, 15, 13, 0, 5, 7, 10, 4, 9, 2, 3, 14, 6, 11, 8, 12},
    };
    // The boxes merged per input byte and rotated left by 11, so that the round function is four
    // look-ups; computed from SBox at compile time (gost_tables.cpp).
    using Table = std::array<std::array<uint32_t, 256>, 4>;
    static const Table sTable;

    uint32_t KeyData[8];  // subkeys K0..K7

    void SetKey(const uint8_t* Key, int32_t Bits);
    void Encrypt(const uint8_t* In, uint8_t* Out) const;
    void Decrypt(const uint8_t* In, uint8_t* Out) const;
    // Count whole blocks, several interleaved (ECB and the decryption side of CBC).
    void EncryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const;
    void DecryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const;
    void Burn();
};

}  // namespace qmx

extern template class qmx::TDCP_cipherframe<qmx::GostCore>;

class TDCP_gost final : public qmx::TDCP_cipherframe<qmx::GostCore> {
public:
    using TDCP_cipherframe::TDCP_cipherframe;
};
