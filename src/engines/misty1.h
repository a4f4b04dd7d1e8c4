// MISTY1 of RFC 2994 (64-bit block, 8 rounds, 128-bit key), with this system's own byte order: the
// two 32-bit halves of a data block are read and written little-endian where the RFC uses big-endian,
// so Encrypt(P) = R(RFC-MISTY1(R(P))) with R reversing the bytes of each half. Stored files depend on
// that order. Key bytes are big-endian as in the RFC; shorter keys are zero-padded to 16 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engines/cipher_frame.h"

namespace misty1 {

extern const uint8_t S7TABLE[128];   // 7-bit values
extern const uint32_t S9TABLE[512];  // 9-bit values

}  // namespace misty1

namespace qmx {

struct Misty1Core {
    static constexpr const char* Name = "Misty1";
    static constexpr int32_t Id = 11, BlockBits = 64, MaxKeyBits = 128;

    // The expanded key EK of RFC 2994, one 16-bit value per word: EK[0..7] = K1..K8,
    // EK[8..15] = K'1..K'8. Words 16..31 are never read.
    uint32_t KeyData[32];

    void SetKey(const uint8_t* Key, int32_t Bits);
    void Encrypt(const uint8_t* In, uint8_t* Out) const;
    void Decrypt(const uint8_t* In, uint8_t* Out) const;
    void EncryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const;
    void DecryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const;
    void Burn();

private:
    // The functions of RFC 2994 on 16-bit words; k selects the round's subkeys as there. Inlined into
    // every block function, the single block's too: a call per FO would stand in the middle of its
    // chain of look-ups.
    [[gnu::always_inline]] static inline uint32_t FI(uint32_t FI_IN, uint32_t FI_KEY, uint32_t Extra);
    [[gnu::always_inline]] inline void FO(uint32_t Hi, uint32_t Lo, int k, uint32_t& XHi,
                                          uint32_t& XLo) const;
    [[gnu::always_inline]] inline void FL(uint32_t& d0, uint32_t& d1, int k) const;
    [[gnu::always_inline]] inline void FLINV(uint32_t& d0, uint32_t& d1, int k) const;
    // A 32-bit half of a block as its high and low 16-bit words.
    static void Split(uint32_t Half, uint32_t& Hi, uint32_t& Lo) {
        Hi = Half >> 16;
        Lo = Half & 0xFFFF;
    }

    // EK[i]; the cast says it has 16 bits, which spares the masks around FI's look-ups.
    uint32_t EK(int i) const { return uint16_t(KeyData[i]); }

    static constexpr std::size_t Lanes = 4;  // blocks interleaved by the bulk functions
    template <std::size_t N>
    void EncryptLanes(const uint8_t* In, uint8_t* Out) const;
    template <std::size_t N>
    void DecryptLanes(const uint8_t* In, uint8_t* Out) const;
};

}  // namespace qmx

// The frame's members are compiled once, in misty1.cpp, where the block functions inline into them.
extern template class qmx::TDCP_cipherframe<qmx::Misty1Core>;

class TDCP_misty1 final : public qmx::TDCP_cipherframe<qmx::Misty1Core> {
public:
    using TDCP_cipherframe::TDCP_cipherframe;
};
