#include "engines/twofish.h"

using namespace qmx;

template class qmx::TDCP_cipherframe<qmx::TwofishCore>;

namespace twofish {

namespace {

// Products in GF(2^8) modulo x^8+x^6+x^5+x^3+1 (0x169), the field of the MDS matrix.
constexpr uint32_t LFSR1(uint32_t x) { return (x >> 1) ^ ((x & 1) ? 0xB4 : 0); }
constexpr uint32_t LFSR2(uint32_t x) { return (x >> 2) ^ ((x & 2) ? 0xB4 : 0) ^ ((x & 1) ? 0x5A : 0); }
constexpr uint32_t Mul_X(uint32_t x) { return x ^ LFSR2(x); }             // 5B * x
constexpr uint32_t Mul_Y(uint32_t x) { return x ^ LFSR1(x) ^ LFSR2(x); }  // EF * x

constexpr uint32_t Word(uint32_t b0, uint32_t b1, uint32_t b2, uint32_t b3) {
    return b0 | b1 << 8 | b2 << 16 | b3 << 24;
}

MdsTable PreCompMDS() {
    MdsTable m{};
    const uint8_t* q0 = p8x8[0];
    const uint8_t* q1 = p8x8[1];
    for (uint32_t x = 0; x < 256; ++x) {
        const uint32_t a = q1[x], b = q0[x];
        m[0][x] = Word(a, Mul_X(a), Mul_Y(a), Mul_Y(a));  // column (01, 5B, EF, EF)
        m[1][x] = Word(Mul_Y(b), Mul_Y(b), Mul_X(b), b);  // column (EF, EF, 5B, 01)
        m[2][x] = Word(Mul_X(a), Mul_Y(a), a, Mul_Y(a));  // column (5B, EF, 01, EF)
        m[3][x] = Word(Mul_X(b), b, Mul_Y(b), Mul_X(b));  // column (5B, 01, EF, 5B)
    }
    return m;
}

// The q permutation (0 = q0, 1 = q1) of each stage and byte position, from the input byte outward.
// Stage s is keyed with word L[3 - s]; stage 0 runs only with 256-bit keys, stage 1 with 192 bits and
// more. The last permutation of every chain is inside MDS.
constexpr uint8_t Chain[4][4] = {{1, 0, 0, 1}, {1, 1, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 1}};

// Byte y at position p through its chain of k = Len/64 keyed stages.
uint8_t Stages(int p, uint8_t y, const uint32_t* L, int k) {
    for (int s = 4 - k; s < 4; ++s) y = uint8_t(p8x8[Chain[s][p]][y] ^ (L[3 - s] >> (8 * p)));
    return y;
}

// One step of the division by the code's generator x^4 + (a+1/a)x^3 + a x^2 + (a+1/a)x + 1,
// with a = x in GF(2^8) modulo 0x14D.
uint32_t RS_rem(uint32_t x) {
    const uint32_t b = x >> 24;
    const uint32_t g2 = ((b << 1) ^ ((b & 0x80) ? 0x14D : 0)) & 0xFF;
    const uint32_t g3 = ((b >> 1) ^ ((b & 1) ? 0x14D >> 1 : 0)) ^ g2;
    return (x << 8) ^ (g3 << 24) ^ (g2 << 16) ^ (g3 << 8) ^ b;
}

}  // namespace

const MdsTable& MDS() {
    static const MdsTable table = PreCompMDS();
    return table;
}

uint32_t RS_MDS_Encode(uint32_t lK0, uint32_t lK1) {
    uint32_t r = lK1;
    for (int i = 0; i < 4; ++i) r = RS_rem(r);
    r ^= lK0;
    for (int i = 0; i < 4; ++i) r = RS_rem(r);
    return r;
}

uint32_t f32(uint32_t x, const uint32_t* L, int32_t Len) {
    const MdsTable& m = MDS();
    const int k = Len / 64;
    uint32_t r = 0;
    for (int p = 0; p < 4; ++p) r ^= m[p][Stages(p, uint8_t(x >> (8 * p)), L, k)];
    return r;
}

}  // namespace twofish

using namespace twofish;

void TwofishCore::SetKey(const uint8_t* Key, int32_t Bits) {
    uint8_t buf[32] = {};
    std::memcpy(buf, Key, std::size_t(Bits / 8));
    KeyLen = Bits <= 128 ? 128 : Bits <= 192 ? 192 : 256;
    const int k = KeyLen / 64;

    uint32_t k32e[4], k32o[4];
    for (int i = 0; i < k; ++i) {
        k32e[i] = qmx::load32_le(buf + 8 * i);
        k32o[i] = qmx::load32_le(buf + 8 * i + 4);
        sboxKeys[k - 1 - i] = RS_MDS_Encode(k32e[i], k32o[i]);
    }
    for (uint32_t i = 0; i < 20; ++i) {
        const uint32_t A = f32(i * 0x02020202, k32e, KeyLen);
        const uint32_t B = LRot32(f32(i * 0x02020202 + 0x01010101, k32o, KeyLen), 8);
        SubKeys[2 * i] = A + B;
        SubKeys[2 * i + 1] = LRot32(A + 2 * B, 9);
    }

    const MdsTable& m = MDS();
    for (int x = 0; x < 256; ++x) {
        sbox[2 * x] = m[0][Stages(0, uint8_t(x), sboxKeys, k)];
        sbox[2 * x + 1] = m[1][Stages(1, uint8_t(x), sboxKeys, k)];
        sbox[512 + 2 * x] = m[2][Stages(2, uint8_t(x), sboxKeys, k)];
        sbox[512 + 2 * x + 1] = m[3][Stages(3, uint8_t(x), sboxKeys, k)];
    }
    qmx::wipe_object(buf, 0);
    qmx::wipe_object(k32e, 0);
    qmx::wipe_object(k32o, 0);
}

namespace {

// Byte p of X indexes Gp; the indices are 64-bit so that 2x + 1 folds into the load's address.
inline uint32_t g(const uint32_t* sbox, uint32_t X) {
    const std::size_t x0 = X & 0xFF, x1 = (X >> 8) & 0xFF, x2 = (X >> 16) & 0xFF, x3 = X >> 24;
    const uint32_t* G23 = sbox + 512;
    return sbox[2 * x0] ^ sbox[2 * x1 + 1] ^ G23[2 * x2] ^ G23[2 * x3 + 1];
}

// The four little-endian words of N blocks into A..D, each whitened with its word of W, and back out.
// Encryption whitens its input with K0..K3 and its output with K4..K7; decryption the other way round.
template <std::size_t N>
inline void LoadWhitened(const uint8_t* In, const uint32_t* W, uint32_t (&A)[N], uint32_t (&B)[N],
                         uint32_t (&C)[N], uint32_t (&D)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        A[i] = qmx::load32_le(In + 16 * i) ^ W[0];
        B[i] = qmx::load32_le(In + 16 * i + 4) ^ W[1];
        C[i] = qmx::load32_le(In + 16 * i + 8) ^ W[2];
        D[i] = qmx::load32_le(In + 16 * i + 12) ^ W[3];
    }
}

template <std::size_t N>
inline void StoreWhitened(uint8_t* Out, const uint32_t* W, const uint32_t (&A)[N], const uint32_t (&B)[N],
                          const uint32_t (&C)[N], const uint32_t (&D)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        qmx::store32_le(Out + 16 * i, A[i] ^ W[0]);
        qmx::store32_le(Out + 16 * i + 4, B[i] ^ W[1]);
        qmx::store32_le(Out + 16 * i + 8, C[i] ^ W[2]);
        qmx::store32_le(Out + 16 * i + 12, D[i] ^ W[3]);
    }
}

}  // namespace

// N blocks side by side: their rounds are independent, so the processor overlaps the table look-ups
// of one block with those of the others (the loops over i unroll and the words stay in registers).
template <std::size_t N>
void TwofishCore::EncryptLanes(const uint8_t* In, uint8_t* Out) const {
    const uint32_t* K = SubKeys;
    uint32_t R0[N], R1[N], R2[N], R3[N];
    LoadWhitened(In, K, R0, R1, R2, R3);
    // One round: (a, b) feed the F function, (c, d) take its result.
    using Words = uint32_t[N];
    auto round = [&](const Words& a, const Words& b, Words& c, Words& d, int r) {
        for (std::size_t i = 0; i < N; ++i) {
            const uint32_t T0 = g(sbox, a[i]), T1 = g(sbox, LRot32(b[i], 8));
            d[i] = LRot32(d[i], 1);
            c[i] = RRot32(c[i] ^ (T0 + T1 + K[2 * r + 8]), 1);
            d[i] ^= T0 + 2 * T1 + K[2 * r + 9];
        }
    };
    for (int r = 0; r < 16; r += 2) {
        round(R0, R1, R2, R3, r);
        round(R2, R3, R0, R1, r + 1);
    }
    StoreWhitened(Out, K + 4, R2, R3, R0, R1);
}

template <std::size_t N>
void TwofishCore::DecryptLanes(const uint8_t* In, uint8_t* Out) const {
    const uint32_t* K = SubKeys;
    uint32_t R0[N], R1[N], R2[N], R3[N];
    LoadWhitened(In, K + 4, R2, R3, R0, R1);
    // Undoes one round of Encrypt with the same roles of (a, b) and (c, d).
    using Words = uint32_t[N];
    auto unround = [&](const Words& a, const Words& b, Words& c, Words& d, int r) {
        for (std::size_t i = 0; i < N; ++i) {
            const uint32_t T0 = g(sbox, a[i]), T1 = g(sbox, LRot32(b[i], 8));
            c[i] = LRot32(c[i], 1) ^ (T0 + T1 + K[2 * r + 8]);
            d[i] = RRot32(d[i] ^ (T0 + 2 * T1 + K[2 * r + 9]), 1);
        }
    };
    for (int r = 15; r > 0; r -= 2) {
        unround(R2, R3, R0, R1, r);
        unround(R0, R1, R2, R3, r - 1);
    }
    StoreWhitened(Out, K, R0, R1, R2, R3);
}

void TwofishCore::Encrypt(const uint8_t* In, uint8_t* Out) const { EncryptLanes<1>(In, Out); }
void TwofishCore::Decrypt(const uint8_t* In, uint8_t* Out) const { DecryptLanes<1>(In, Out); }

void TwofishCore::EncryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const {
    qmx::InLanes<Lanes, 16>(In, Out, Count, [this](auto n, const uint8_t* i, uint8_t* o) {
        EncryptLanes<decltype(n)::value>(i, o);
    });
}

void TwofishCore::DecryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const {
    qmx::InLanes<Lanes, 16>(In, Out, Count, [this](auto n, const uint8_t* i, uint8_t* o) {
        DecryptLanes<decltype(n)::value>(i, o);
    });
}

void TwofishCore::Burn() {
    qmx::wipe_object(sbox, 0xFF);
    qmx::wipe_object(sboxKeys, 0xFF);
    qmx::wipe_object(SubKeys, 0xFF);
}
