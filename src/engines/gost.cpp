#include "engines/gost.h"

using namespace qmx;

namespace {

inline uint32_t F(uint32_t x) {
    const auto& t = GostCore::sTable;
    return t[0][x & 0xFF] ^ t[1][(x >> 8) & 0xFF] ^ t[2][(x >> 16) & 0xFF] ^ t[3][x >> 24];
}

// The 32 subkey uses: encryption takes K0..K7 three times, then K7..K0; decryption K0..K7 once, then
// K7..K0 three times.
using KeyOrder = uint8_t[32];
constexpr KeyOrder EncryptOrder = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7,
                                   0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0};
constexpr KeyOrder DecryptOrder = {0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0,
                                   7, 6, 5, 4, 3, 2, 1, 0, 7, 6, 5, 4, 3, 2, 1, 0};

// N independent blocks; each has the two little-endian words n1, n2, which leave in swapped order.
// The blocks' rounds interleave, so their look-ups overlap instead of waiting on one chain.
template <int N>
inline void Crypt(const uint32_t* K, const KeyOrder& Order, const uint8_t* In, uint8_t* Out) {
    uint32_t n1[N], n2[N];
    for (int j = 0; j < N; ++j) {
        n1[j] = qmx::load32_le(In + 8 * j);
        n2[j] = qmx::load32_le(In + 8 * j + 4);
    }
    for (int i = 0; i < 32; i += 2) {
        for (int j = 0; j < N; ++j) n2[j] ^= F(n1[j] + K[Order[i]]);
        for (int j = 0; j < N; ++j) n1[j] ^= F(n2[j] + K[Order[i + 1]]);
    }
    for (int j = 0; j < N; ++j) {
        qmx::store32_le(Out + 8 * j, n2[j]);
        qmx::store32_le(Out + 8 * j + 4, n1[j]);
    }
}

// Count blocks, Lanes at a time, interleaved.
constexpr std::size_t Lanes = 6;
void CryptBlocks(const uint32_t* K, const KeyOrder& Order, const uint8_t* In, uint8_t* Out,
                 std::size_t Count) {
    qmx::InLanes<Lanes, 8>(In, Out, Count, [&](auto n, const uint8_t* i, uint8_t* o) {
        Crypt<int(decltype(n)::value)>(K, Order, i, o);
    });
}

}  // namespace

void GostCore::SetKey(const uint8_t* Key, int32_t Bits) {
    uint8_t k[32] = {};
    std::memcpy(k, Key, std::size_t(Bits / 8));
    for (int j = 0; j < 8; ++j) KeyData[j] = qmx::load32_le(k + 4 * j);
    qmx::wipe_object(k, 0);
}

void GostCore::Encrypt(const uint8_t* In, uint8_t* Out) const { Crypt<1>(KeyData, EncryptOrder, In, Out); }
void GostCore::Decrypt(const uint8_t* In, uint8_t* Out) const { Crypt<1>(KeyData, DecryptOrder, In, Out); }

void GostCore::EncryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const {
    CryptBlocks(KeyData, EncryptOrder, In, Out, Count);
}
void GostCore::DecryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const {
    CryptBlocks(KeyData, DecryptOrder, In, Out, Count);
}

void GostCore::Burn() { qmx::wipe_object(KeyData, 0xFF); }

template class qmx::TDCP_cipherframe<qmx::GostCore>;
