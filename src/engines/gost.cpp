#include "engines/gost.h"

namespace {

inline uint32_t F(uint32_t x) {
    const auto& t = GostCore::sTable;
    return t[0][x & 0xFF] ^ t[1][(x >> 8) & 0xFF] ^ t[2][(x >> 16) & 0xFF] ^ t[3][x >> 24];
}

// Two rounds, with subkeys a then b.
inline void Rounds(uint32_t& n1, uint32_t& n2, uint32_t a, uint32_t b) {
    n2 ^= F(n1 + a);
    n1 ^= F(n2 + b);
}

}  // namespace

void GostCore::SetKey(const uint8_t* Key, int32_t Bits) {
    uint8_t k[32] = {};
    std::memcpy(k, Key, std::size_t(Bits / 8));
    for (int j = 0; j < 8; ++j) KeyData[j] = qmx::load32_le(k + 4 * j);
    qmx::wipe_object(k, 0);
}

// Subkeys K0..K7 three times, then K7..K0.
void GostCore::Encrypt(const uint8_t* In, uint8_t* Out) const {
    const uint32_t* K = KeyData;
    uint32_t n1 = qmx::load32_le(In), n2 = qmx::load32_le(In + 4);
    for (int i = 0; i < 3; ++i) {
        Rounds(n1, n2, K[0], K[1]);
        Rounds(n1, n2, K[2], K[3]);
        Rounds(n1, n2, K[4], K[5]);
        Rounds(n1, n2, K[6], K[7]);
    }
    Rounds(n1, n2, K[7], K[6]);
    Rounds(n1, n2, K[5], K[4]);
    Rounds(n1, n2, K[3], K[2]);
    Rounds(n1, n2, K[1], K[0]);
    qmx::store32_le(Out, n2);
    qmx::store32_le(Out + 4, n1);
}

// Subkeys K0..K7 once, then K7..K0 three times.
void GostCore::Decrypt(const uint8_t* In, uint8_t* Out) const {
    const uint32_t* K = KeyData;
    uint32_t n1 = qmx::load32_le(In), n2 = qmx::load32_le(In + 4);
    Rounds(n1, n2, K[0], K[1]);
    Rounds(n1, n2, K[2], K[3]);
    Rounds(n1, n2, K[4], K[5]);
    Rounds(n1, n2, K[6], K[7]);
    for (int i = 0; i < 3; ++i) {
        Rounds(n1, n2, K[7], K[6]);
        Rounds(n1, n2, K[5], K[4]);
        Rounds(n1, n2, K[3], K[2]);
        Rounds(n1, n2, K[1], K[0]);
    }
    qmx::store32_le(Out, n2);
    qmx::store32_le(Out + 4, n1);
}

void GostCore::Burn() { qmx::wipe_object(KeyData, 0xFF); }

template class TDCP_cipherframe<GostCore>;
