#include "engines/cast128.h"

#include <bit>

using namespace qmx;
using namespace cast128;

namespace {

// The round function of type 1, 2 or 3 (RFC 2144 section 2.2) on the half D with subkeys Km, Kr.
//
// J is I rotated 16 bits further (the extra rotation is free: it joins Kr off the critical path), so
// byte Ia of I is J's byte 1 and Ib its byte 0: the two looked-up values that pass through three
// more operations take one-instruction byte extractions, and the one needing a shift and a mask (Id)
// enters last.
template <int Type>
inline uint32_t F(uint32_t D, uint32_t Km, uint32_t Kr) {
    const uint32_t J = std::rotl(Type == 1 ? Km + D : Type == 2 ? (Km ^ D) : Km - D, int(Kr + 16));
    const uint32_t a = SBox1[(J >> 8) & 0xFF], b = SBox2[J & 0xFF];
    const uint32_t c = SBox3[J >> 24], d = SBox4[(J >> 16) & 0xFF];
    if constexpr (Type == 1) return ((a ^ b) - c) + d;
    if constexpr (Type == 2) return ((a - b) + c) ^ d;
    return ((a + b) ^ c) - d;
}

// Round I (0-based, type I mod 3 + 1) on N independent blocks. Even rounds change the halves A from
// B, odd rounds B from A, so the halves swap roles instead of places. Decryption runs the rounds
// backwards with A and B exchanged.
template <int I, int N>
inline void Round(uint32_t (&A)[N], uint32_t (&B)[N], const uint32_t* Km, const uint32_t* Kr) {
    for (int j = 0; j < N; ++j) {
        if constexpr (I % 2 == 0)
            A[j] ^= F<I % 3 + 1>(B[j], Km[I], Kr[I]);
        else
            B[j] ^= F<I % 3 + 1>(A[j], Km[I], Kr[I]);
    }
}

// The rounds I..., in the order given. K holds Km1..Km16 followed by Kr1..Kr16.
template <int... I, int N>
inline void Apply(uint32_t (&A)[N], uint32_t (&B)[N], const uint32_t* K) {
    (Round<I>(A, B, K, K + 16), ...);
}

// The big-endian halves of N blocks in, and out again with the halves exchanged (both directions end so).
template <int N>
inline void LoadHalves(const uint8_t* In, uint32_t (&L)[N], uint32_t (&R)[N]) {
    for (int j = 0; j < N; ++j) {
        L[j] = qmx::load32_be(In + 8 * j);
        R[j] = qmx::load32_be(In + 8 * j + 4);
    }
}

template <int N>
inline void StoreExchanged(uint8_t* Out, const uint32_t (&L)[N], const uint32_t (&R)[N]) {
    for (int j = 0; j < N; ++j) {
        qmx::store32_be(Out + 8 * j, R[j]);
        qmx::store32_be(Out + 8 * j + 4, L[j]);
    }
}

template <int N>
inline void EncryptN(const uint32_t* K, int32_t Rounds, const uint8_t* In, uint8_t* Out) {
    uint32_t L[N], R[N];
    LoadHalves(In, L, R);
    Apply<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11>(L, R, K);
    if (Rounds > 12) Apply<12, 13, 14, 15>(L, R, K);
    StoreExchanged(Out, L, R);
}

template <int N>
inline void DecryptN(const uint32_t* K, int32_t Rounds, const uint8_t* In, uint8_t* Out) {
    uint32_t L[N], R[N];
    LoadHalves(In, L, R);
    if (Rounds > 12) Apply<15, 14, 13, 12>(R, L, K);
    Apply<11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0>(R, L, K);
    StoreExchanged(Out, L, R);
}

// The key schedule's boxes S5..S8.
const uint32_t* const KeyBox[4] = {SBox5, SBox6, SBox7, SBox8};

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
        const uint32_t v = qmx::load32_be(src + d.Base[w]) ^ SBox5[from[i[0]]] ^ SBox6[from[i[1]]] ^
                           SBox7[from[i[2]]] ^ SBox8[from[i[3]]] ^ KeyBox[Extra[w]][src[i[4]]];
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
            K[4 * group + k] =
                SBox5[b[i[0]]] ^ SBox6[b[i[1]]] ^ SBox7[b[i[2]]] ^ SBox8[b[i[3]]] ^ KeyBox[k][b[i[4]]];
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

void Cast128Core::Encrypt(const uint8_t* In, uint8_t* Out) const { EncryptN<1>(KeyData, Rounds, In, Out); }
void Cast128Core::Decrypt(const uint8_t* In, uint8_t* Out) const { DecryptN<1>(KeyData, Rounds, In, Out); }

// Several blocks at a time: their rounds interleave, so the look-ups of one overlap those of the others.
void Cast128Core::EncryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const {
    qmx::InLanes<Lanes, 8>(In, Out, Count, [this](auto n, const uint8_t* i, uint8_t* o) {
        EncryptN<int(decltype(n)::value)>(KeyData, Rounds, i, o);
    });
}
void Cast128Core::DecryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const {
    qmx::InLanes<Lanes, 8>(In, Out, Count, [this](auto n, const uint8_t* i, uint8_t* o) {
        DecryptN<int(decltype(n)::value)>(KeyData, Rounds, i, o);
    });
}

void Cast128Core::Burn() { qmx::wipe_object(KeyData, 0xFF); }

template class qmx::TDCP_cipherframe<qmx::Cast128Core>;
