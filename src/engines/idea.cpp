#include "engines/idea.h"

#include "engines/cpu.h"
#include "engines/idea_lanes.h"

using namespace qmx;

namespace {

// The eight rounds and the output transformation on N independent blocks, with the subkey list K
// (EK or DK); the blocks' steps interleave so that their multiplications overlap.
template <int N>
inline void Crypt(const uint8_t* In, uint8_t* Out, const uint16_t* K) {
    uint16_t X1[N], X2[N], X3[N], X4[N];
    for (int j = 0; j < N; ++j, In += 8) {
        X1[j] = qmx::load16_be(In);
        X2[j] = qmx::load16_be(In + 2);
        X3[j] = qmx::load16_be(In + 4);
        X4[j] = qmx::load16_be(In + 6);
    }
    for (int r = 0; r < 8; ++r, K += 6) {
        for (int j = 0; j < N; ++j) {
            IdeaCore::Mul(X1[j], K[0]);
            X2[j] = uint16_t(X2[j] + K[1]);
            X3[j] = uint16_t(X3[j] + K[2]);
            IdeaCore::Mul(X4[j], K[3]);
            uint16_t T0 = X1[j] ^ X3[j];
            IdeaCore::Mul(T0, K[4]);
            uint16_t T1 = uint16_t(T0 + (X2[j] ^ X4[j]));
            IdeaCore::Mul(T1, K[5]);
            T0 = uint16_t(T0 + T1);
            X1[j] ^= T1;
            X4[j] ^= T0;
            const uint16_t NewX2 = X3[j] ^ T1;  // the middle words cross
            X3[j] = X2[j] ^ T0;
            X2[j] = NewX2;
        }
    }
    // Output transformation, undoing the last crossing.
    for (int j = 0; j < N; ++j, Out += 8) {
        IdeaCore::Mul(X1[j], K[0]);
        IdeaCore::Mul(X4[j], K[3]);
        qmx::store16_be(Out, X1[j]);
        qmx::store16_be(Out + 2, uint16_t(X3[j] + K[1]));
        qmx::store16_be(Out + 4, uint16_t(X2[j] + K[2]));
        qmx::store16_be(Out + 6, X4[j]);
    }
}

// Count blocks: sixteen or eight at a time in vector registers where the processor allows, the rest
// two at a time.
void CryptBlocks(const uint8_t* In, uint8_t* Out, const uint16_t* K, std::size_t Count) {
    std::size_t Done = 0;
    if (qmx::cpu::UseAvx2()) Done = idea::simd::CryptAvx2(In, Out, K, Count);
    if (qmx::cpu::UseSse2()) Done += idea::simd::CryptSse2(In + 8 * Done, Out + 8 * Done, K, Count - Done);
    In += 8 * Done;
    Out += 8 * Done;
    Count -= Done;
    for (; Count >= 2; Count -= 2, In += 16, Out += 16) Crypt<2>(In, Out, K);
    if (Count) Crypt<1>(In, Out, K);
}

}  // namespace

uint16_t IdeaCore::MulInv(uint16_t x) {
    if (x <= 1) return x;
    // Extended Euclid on (65537, x), keeping only the coefficient of x.
    int32_t r0 = 0x10001, r1 = x, t0 = 0, t1 = 1;
    while (r1 != 0) {
        const int32_t q = r0 / r1;
        const int32_t r = r0 - q * r1, t = t0 - q * t1;
        r0 = r1;
        r1 = r;
        t0 = t1;
        t1 = t;
    }
    return uint16_t(t0 < 0 ? t0 + 0x10001 : t0);
}

void IdeaCore::InvertKey(const uint16_t* EK, uint16_t* DK) {
    // Step r of decryption (0..7 the rounds, 8 the output transformation) takes the first four
    // subkeys of encryption step 8 - r (step 8 being the output transformation): the multiplicative
    // ones inverted, the additive ones negated and, except in the first and last step, swapped; then
    // the last two subkeys of encryption round 7 - r unchanged.
    auto Neg = [](uint16_t v) { return uint16_t(-v); };
    uint16_t T[52];
    for (int r = 0; r <= 8; ++r) {
        const uint16_t* z = EK + 48 - 6 * r;
        uint16_t* d = T + 6 * r;
        const bool cross = r != 0 && r != 8;
        d[0] = MulInv(z[0]);
        d[1] = Neg(z[cross ? 2 : 1]);
        d[2] = Neg(z[cross ? 1 : 2]);
        d[3] = MulInv(z[3]);
        if (r < 8) {
            d[4] = z[-2];  // Z(47 - 6r), Z(48 - 6r)
            d[5] = z[-1];
        }
    }
    std::memcpy(DK, T, sizeof T);
    qmx::wipe_object(T, 0);
}

void IdeaCore::SetKey(const uint8_t* Key, int32_t Bits) {
    uint8_t padded[16] = {};
    std::memcpy(padded, Key, std::size_t(Bits / 8));
    for (int i = 0; i < 8; ++i) EK[i] = qmx::load16_be(padded + 2 * i);
    qmx::wipe_object(padded, 0);
    // Each group of eight is the previous group's 128 bits rotated left by 25.
    for (int b = 8; b < 52; b += 8) {
        const uint16_t* p = EK + b - 8;
        for (int k = 0; k < 8 && b + k < 52; ++k)
            EK[b + k] = uint16_t(p[(k + 1) % 8] << 9 | p[(k + 2) % 8] >> 7);
    }
    InvertKey(EK, DK);
}

void IdeaCore::Encrypt(const uint8_t* In, uint8_t* Out) const { Crypt<1>(In, Out, EK); }
void IdeaCore::Decrypt(const uint8_t* In, uint8_t* Out) const { Crypt<1>(In, Out, DK); }
void IdeaCore::EncryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const {
    CryptBlocks(In, Out, EK, Count);
}
void IdeaCore::DecryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const {
    CryptBlocks(In, Out, DK, Count);
}

void IdeaCore::Burn() {
    qmx::wipe_object(EK, 0xFF);
    qmx::wipe_object(DK, 0xFF);
}

template class qmx::TDCP_cipherframe<qmx::IdeaCore>;
