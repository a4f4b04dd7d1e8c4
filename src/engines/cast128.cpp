#include "engines/cast128.h"

#include <bit>

namespace {

// The three round functions of RFC 2144 section 2.2; Km and Kr are the round's two subkeys.
inline uint32_t F1(uint32_t D, uint32_t Km, uint32_t Kr) {
    const uint32_t I = std::rotl(Km + D, int(Kr));
    return ((cast_sbox1[I >> 24] ^ cast_sbox2[(I >> 16) & 0xFF]) - cast_sbox3[(I >> 8) & 0xFF]) +
           cast_sbox4[I & 0xFF];
}
inline uint32_t F2(uint32_t D, uint32_t Km, uint32_t Kr) {
    const uint32_t I = std::rotl(Km ^ D, int(Kr));
    return ((cast_sbox1[I >> 24] - cast_sbox2[(I >> 16) & 0xFF]) + cast_sbox3[(I >> 8) & 0xFF]) ^
           cast_sbox4[I & 0xFF];
}
inline uint32_t F3(uint32_t D, uint32_t Km, uint32_t Kr) {
    const uint32_t I = std::rotl(Km - D, int(Kr));
    return ((cast_sbox1[I >> 24] + cast_sbox2[(I >> 16) & 0xFF]) ^ cast_sbox3[(I >> 8) & 0xFF]) -
           cast_sbox4[I & 0xFF];
}

// The key schedule's boxes S5..S8.
const uint32_t* const KeyBox[4] = {cast_sbox5, cast_sbox6, cast_sbox7, cast_sbox8};

// One derivation of RFC 2144 section 2.4 (z0..zF from x0..xF, or back) writes the 16 bytes dst
// from src, word by word: dst word w = the src word at byte Base[w] ^ S5[a] ^ S6[b] ^ S7[c] ^ S8[d]
// ^ KeyBox[Extra[w]][src[e]]. Bytes a..d index src for the first word and the dst words already
// derived for the others.
struct Derivation {
    uint8_t Base[4];
    uint8_t Idx[4][5];  // a, b, c, d, e
};

constexpr Derivation ZFromX = {{0, 8, 12, 4},
                               {{13, 15, 12, 14, 8}, {0, 2, 1, 3, 10}, {7, 6, 5, 4, 9}, {10, 9, 11, 8, 11}}};
constexpr Derivation XFromZ = {{8, 0, 4, 12},
                               {{5, 7, 4, 6, 0}, {0, 2, 1, 3, 2}, {7, 6, 5, 4, 1}, {10, 9, 11, 8, 3}}};
// The fifth term's box is S7, S8, S5, S6 for the four words of either derivation.
constexpr int Extra[4] = {2, 3, 0, 1};

void Derive(const Derivation& d, const uint8_t* src, uint8_t* dst) {
    for (int w = 0; w < 4; ++w) {
        const uint8_t* from = w == 0 ? src : dst;
        const auto& i = d.Idx[w];
        const uint32_t v = qmx::load32_be(src + d.Base[w]) ^ cast_sbox5[from[i[0]]] ^ cast_sbox6[from[i[1]]] ^
                           cast_sbox7[from[i[2]]] ^ cast_sbox8[from[i[3]]] ^ KeyBox[Extra[w]][src[i[4]]];
        qmx::store32_be(dst + 4 * w, v);
    }
}

// Four subkeys from the 16 bytes just derived: the k-th is S5[a] ^ S6[b] ^ S7[c] ^ S8[d] ^
// KeyBox[k][e]. The index sets of K1-4, K5-8, K9-12 and K13-16 serve again for K17-32.
constexpr uint8_t SubkeyIdx[4][4][5] = {
    {{8, 9, 7, 6, 2}, {10, 11, 5, 4, 6}, {12, 13, 3, 2, 9}, {14, 15, 1, 0, 12}},
    {{3, 2, 12, 13, 8}, {1, 0, 14, 15, 13}, {7, 6, 8, 9, 3}, {5, 4, 10, 11, 7}},
    {{3, 2, 12, 13, 9}, {1, 0, 14, 15, 12}, {7, 6, 8, 9, 2}, {5, 4, 10, 11, 6}},
    {{8, 9, 7, 6, 3}, {10, 11, 5, 4, 7}, {12, 13, 3, 2, 8}, {14, 15, 1, 0, 13}},
};

}  // namespace

void Cast128Core::SetKey(const uint8_t* Key, int32_t Bits) {
    const int32_t n = Bits / 8;
    Rounds = n <= 10 ? 12 : 16;
    uint8_t x[16] = {}, z[16];
    std::memcpy(x, Key, std::size_t(n));

    uint32_t K[32];
    for (int group = 0; group < 8; ++group) {
        // Even groups derive z from x, odd groups x from z; each yields four subkeys.
        const bool toZ = group % 2 == 0;
        const uint8_t* b = toZ ? z : x;
        Derive(toZ ? ZFromX : XFromZ, toZ ? x : z, toZ ? z : x);
        for (int k = 0; k < 4; ++k) {
            const auto& i = SubkeyIdx[group % 4][k];
            K[4 * group + k] = cast_sbox5[b[i[0]]] ^ cast_sbox6[b[i[1]]] ^ cast_sbox7[b[i[2]]] ^
                               cast_sbox8[b[i[3]]] ^ KeyBox[k][b[i[4]]];
        }
    }
    for (int i = 0; i < 16; ++i) {
        KeyData[i] = K[i];
        KeyData[16 + i] = K[16 + i] & 0x1F;
    }
    qmx::wipe_object(K, 0);
    qmx::wipe_object(x, 0);
    qmx::wipe_object(z, 0);
}

// clang-format off: two rounds a line show the alternation of the three round types.
void Cast128Core::Encrypt(const uint8_t* In, uint8_t* Out) const {
    const uint32_t* Km = KeyData;
    const uint32_t* Kr = KeyData + 16;
    uint32_t L = qmx::load32_be(In), R = qmx::load32_be(In + 4);
    // Each line is two rounds; the halves swap roles instead of places.
    L ^= F1(R, Km[0], Kr[0]);    R ^= F2(L, Km[1], Kr[1]);
    L ^= F3(R, Km[2], Kr[2]);    R ^= F1(L, Km[3], Kr[3]);
    L ^= F2(R, Km[4], Kr[4]);    R ^= F3(L, Km[5], Kr[5]);
    L ^= F1(R, Km[6], Kr[6]);    R ^= F2(L, Km[7], Kr[7]);
    L ^= F3(R, Km[8], Kr[8]);    R ^= F1(L, Km[9], Kr[9]);
    L ^= F2(R, Km[10], Kr[10]);  R ^= F3(L, Km[11], Kr[11]);
    if (Rounds > 12) {
        L ^= F1(R, Km[12], Kr[12]);  R ^= F2(L, Km[13], Kr[13]);
        L ^= F3(R, Km[14], Kr[14]);  R ^= F1(L, Km[15], Kr[15]);
    }
    qmx::store32_be(Out, R);
    qmx::store32_be(Out + 4, L);
}

void Cast128Core::Decrypt(const uint8_t* In, uint8_t* Out) const {
    const uint32_t* Km = KeyData;
    const uint32_t* Kr = KeyData + 16;
    uint32_t L = qmx::load32_be(In), R = qmx::load32_be(In + 4);
    if (Rounds > 12) {
        L ^= F1(R, Km[15], Kr[15]);  R ^= F3(L, Km[14], Kr[14]);
        L ^= F2(R, Km[13], Kr[13]);  R ^= F1(L, Km[12], Kr[12]);
    }
    L ^= F3(R, Km[11], Kr[11]);  R ^= F2(L, Km[10], Kr[10]);
    L ^= F1(R, Km[9], Kr[9]);    R ^= F3(L, Km[8], Kr[8]);
    L ^= F2(R, Km[7], Kr[7]);    R ^= F1(L, Km[6], Kr[6]);
    L ^= F3(R, Km[5], Kr[5]);    R ^= F2(L, Km[4], Kr[4]);
    L ^= F1(R, Km[3], Kr[3]);    R ^= F3(L, Km[2], Kr[2]);
    L ^= F2(R, Km[1], Kr[1]);    R ^= F1(L, Km[0], Kr[0]);
    qmx::store32_be(Out, R);
    qmx::store32_be(Out + 4, L);
}

// clang-format on

void Cast128Core::Burn() { qmx::wipe_object(KeyData, 0xFF); }

template class TDCP_cipherframe<Cast128Core>;
