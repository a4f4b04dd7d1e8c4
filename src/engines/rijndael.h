// Rijndael with a 128-bit block: AES of FIPS 197 for 128-, 192- and 256-bit keys. Keys of any other
// whole number of bytes up to 32 are zero-padded to the next of those three lengths and take its
// round count (10, 12, 14).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engines/cipher_frame.h"

namespace rijndael {

// A state column is a 32-bit word holding block bytes 4i..4i+3 little-endian: byte j of the word
// (bits 8j..8j+7) is row j of FIPS 197's state, so no byte is ever swapped.
//
// The tables of FIPS 197, built at compile time from GF(2^8) arithmetic modulo x^8+x^4+x^3+x+1.
using ByteTable = std::array<uint8_t, 256>;
using WordTable = std::array<uint32_t, 256>;
extern const ByteTable S;   // S-box
extern const ByteTable S5;  // inverse S-box
// One round column: T1[x] has the bytes (2*S[x], S[x], S[x], 3*S[x]), T2..T4 are T1 rotated left by
// 8, 16 and 24 bits; T5..T8 likewise with (0E, 09, 0D, 0B) times the inverse S-box.
extern const WordTable T1, T2, T3, T4;
extern const WordTable T5, T6, T7, T8;
// InvMixColumns of one byte: U1[x] = (0E*x, 09*x, 0D*x, 0B*x), U2..U4 rotated as above.
extern const WordTable U1, U2, U3, U4;

// Replaces each of the first BC words of a by its InvMixColumns image.
void InvMixColumn(uint32_t* a, int BC);

// Calls f with the round count (10, 12 or 14) as a compile-time constant, so the instruction paths'
// round loops unroll and every round key is an immediate offset.
template <class F>
inline void WithRounds(int Rounds, F f) {
    if (Rounds == 10) {
        f(std::integral_constant<int, 10>{});
    } else if (Rounds == 12) {
        f(std::integral_constant<int, 12>{});
    } else {
        f(std::integral_constant<int, 14>{});
    }
}

}  // namespace rijndael

namespace qmx {

struct RijndaelCore {
    static constexpr const char* Name = "Rijndael";
    static constexpr int32_t Id = 9, BlockBits = 128, MaxKeyBits = 256;
    static constexpr int MaxRounds = 14;

    // Round keys in FIPS 197's order: row r is round key r, its column c in word c (little-endian),
    // the other four words of a row unused. On a little-endian processor the first 16 bytes of a row
    // are therefore the round key's bytes exactly as FIPS 197 lists them, aligned for 128-bit loads:
    // a hardware AES path can use rk and drk as they stand (drk rows 1..numrounds-1 are the
    // InvMixColumns images the equivalent inverse cipher needs).
    int32_t numrounds = 0;  // 10, 12 or 14; 0 when burnt
    alignas(16) uint32_t rk[MaxRounds + 1][8];
    alignas(16) uint32_t drk[MaxRounds + 1][8];

    void SetKey(const uint8_t* Key, int32_t Bits);
    void Burn();

    // Each call takes the widest AES instructions the processor has (VAES, AES-NI), else the tables.
    void Encrypt(const uint8_t* In, uint8_t* Out) const { EncryptBlocks(In, Out, 1); }
    void Decrypt(const uint8_t* In, uint8_t* Out) const { DecryptBlocks(In, Out, 1); }
    void EncryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const;
    void DecryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const;
    // CBC over whole blocks with AES-NI; false, doing nothing, without it (the frame's loop runs then).
    bool TryEncryptCBC(const uint8_t* In, uint8_t* Out, std::size_t Count, uint8_t* Chain) const;
    bool TryDecryptCBC(const uint8_t* In, uint8_t* Out, std::size_t Count, uint8_t* Chain) const;
    // 8-bit CFB encryption of Count bytes with AES-NI, the register in Register; false without it.
    bool TryEncryptCFB8(const uint8_t* In, uint8_t* Out, std::size_t Count, uint8_t* Register) const;

    // The table-driven block functions, on every processor.
    void EncryptPortable(const uint8_t* In, uint8_t* Out) const;
    void DecryptPortable(const uint8_t* In, uint8_t* Out) const;
};

}  // namespace qmx

// The same operations with the AES instructions, for processors that have them (see engines/cpu.h).
namespace rijndael::aesni {
void Encrypt(const qmx::RijndaelCore& Core, const uint8_t* In, uint8_t* Out, std::size_t Count);
void Decrypt(const qmx::RijndaelCore& Core, const uint8_t* In, uint8_t* Out, std::size_t Count);
void EncryptCBC(const qmx::RijndaelCore& Core, const uint8_t* In, uint8_t* Out, std::size_t Count,
                uint8_t* Chain);
void DecryptCBC(const qmx::RijndaelCore& Core, const uint8_t* In, uint8_t* Out, std::size_t Count,
                uint8_t* Chain);
void EncryptCFB8(const qmx::RijndaelCore& Core, const uint8_t* In, uint8_t* Out, std::size_t Count,
                 uint8_t* Register);
}  // namespace rijndael::aesni

// ECB both ways and CBC decryption with VAES on 256-bit registers (with AVX2) and on 512-bit ones (with
// AVX-512F), for processors that have them (rijndael_vaes.cpp); a tail of fewer blocks than a register
// holds goes to AES-NI.
namespace rijndael::vaes256 {
void Encrypt(const qmx::RijndaelCore& Core, const uint8_t* In, uint8_t* Out, std::size_t Count);
void Decrypt(const qmx::RijndaelCore& Core, const uint8_t* In, uint8_t* Out, std::size_t Count);
void DecryptCBC(const qmx::RijndaelCore& Core, const uint8_t* In, uint8_t* Out, std::size_t Count,
                uint8_t* Chain);
}  // namespace rijndael::vaes256
namespace rijndael::vaes512 {
void Encrypt(const qmx::RijndaelCore& Core, const uint8_t* In, uint8_t* Out, std::size_t Count);
void Decrypt(const qmx::RijndaelCore& Core, const uint8_t* In, uint8_t* Out, std::size_t Count);
void DecryptCBC(const qmx::RijndaelCore& Core, const uint8_t* In, uint8_t* Out, std::size_t Count,
                uint8_t* Chain);
}  // namespace rijndael::vaes512

// The frame's members are compiled once, in rijndael.cpp, where the block functions inline into them.
extern template class qmx::TDCP_cipherframe<qmx::RijndaelCore>;

class TDCP_rijndael final : public qmx::TDCP_cipherframe<qmx::RijndaelCore> {
public:
    using TDCP_cipherframe::TDCP_cipherframe;
};
