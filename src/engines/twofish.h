// Twofish as specified by its designers: 128-bit block, 16 rounds, keys of 8 to 256 bits zero-padded
// to the next of 128, 192 and 256 bits. Block and key words are little-endian throughout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engines/cipher_frame.h"

namespace twofish {

// The fixed permutations: row 0 is q0, row 1 is q1.
extern const uint8_t p8x8[2][256];

// MDS[p][x]: column p of the MDS matrix (row-0 entry in bits 7..0) times q(x), with q = q1 for
// p = 0 and 2 and q0 for p = 1 and 3; built by PreCompMDS before its first use.
using MdsTable = std::array<std::array<uint32_t, 256>, 4>;
const MdsTable& MDS();

// The S-box key word of the eight key bytes in lK0 (first four) and lK1 (next four): the
// Reed-Solomon code over GF(2^8) modulo x^8+x^6+x^3+x^2+1.
uint32_t RS_MDS_Encode(uint32_t lK0, uint32_t lK1);

// The h function: x's bytes through their q chains keyed by L[0..Len/64-1], then the MDS matrix.
uint32_t f32(uint32_t x, const uint32_t* L, int32_t Len);

}  // namespace twofish

namespace qmx {

struct TwofishCore {
    static constexpr const char* Name = "Twofish";
    static constexpr int32_t Id = 6, BlockBits = 128, MaxKeyBits = 256;

    int32_t KeyLen = 0;    // padded key length in bits: 128, 192 or 256; kept by Burn
    uint32_t SubKeys[40];  // K0..K3 input whitening, K4..K7 output whitening, K8..K39 rounds
    uint32_t sboxKeys[4];  // S-box key words in the order h takes them (reverse of the key's)
    // The key-dependent g tables G0..G3 with the MDS step folded in, interleaved in pairs:
    // G0[x] at 2x, G1[x] at 2x+1, G2[x] at 512+2x, G3[x] at 512+2x+1.
    uint32_t sbox[4 * 256];

    void SetKey(const uint8_t* Key, int32_t Bits);
    void Encrypt(const uint8_t* In, uint8_t* Out) const;
    void Decrypt(const uint8_t* In, uint8_t* Out) const;
    void EncryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const;
    void DecryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const;
    void Burn();

private:
    static constexpr std::size_t Lanes = 3;  // blocks interleaved by the bulk functions
    template <std::size_t N>
    void EncryptLanes(const uint8_t* In, uint8_t* Out) const;
    template <std::size_t N>
    void DecryptLanes(const uint8_t* In, uint8_t* Out) const;
};

}  // namespace qmx

// The frame's members are compiled once, in twofish.cpp, where the block functions inline into them.
extern template class qmx::TDCP_cipherframe<qmx::TwofishCore>;

class TDCP_twofish final : public qmx::TDCP_cipherframe<qmx::TwofishCore> {
public:
    using TDCP_cipherframe::TDCP_cipherframe;
};
