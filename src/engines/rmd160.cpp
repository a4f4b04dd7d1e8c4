#include "engines/rmd160.h"

#include <array>
#include <cstring>
#include <utility>

#include "engines/words.h"

using namespace qmx;

namespace {

// The constants of the designers' paper: message word selection r / r', rotation amounts s / s' and
// the additive constants of the five rounds, for the left and the right line.
constexpr uint8_t RL[80] = {0, 1,  2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14, 15,  //
                            7, 4,  13, 1,  10, 6,  15, 3,  12, 0, 9,  5,  2,  14, 11, 8,   //
                            3, 10, 14, 4,  9,  15, 8,  1,  2,  7, 0,  6,  13, 11, 5,  12,  //
                            1, 9,  11, 10, 0,  8,  12, 4,  13, 3, 7,  15, 14, 5,  6,  2,   //
                            4, 0,  5,  9,  7,  12, 2,  10, 14, 1, 3,  8,  11, 6,  15, 13};
constexpr uint8_t RR[80] = {5,  14, 7,  0, 9, 2,  11, 4,  13, 6,  15, 8,  1,  10, 3,  12,  //
                            6,  11, 3,  7, 0, 13, 5,  10, 14, 15, 8,  12, 4,  9,  1,  2,   //
                            15, 5,  1,  3, 7, 14, 6,  9,  11, 8,  12, 2,  10, 0,  4,  13,  //
                            8,  6,  4,  1, 3, 11, 15, 0,  5,  12, 2,  13, 9,  7,  10, 14,  //
                            12, 15, 10, 4, 1, 5,  8,  7,  6,  2,  13, 14, 0,  3,  9,  11};
constexpr uint8_t SL[80] = {11, 14, 15, 12, 5,  8,  7,  9,  11, 13, 14, 15, 6,  7,  9,  8,   //
                            7,  6,  8,  13, 11, 9,  7,  15, 7,  12, 15, 9,  11, 7,  13, 12,  //
                            11, 13, 6,  7,  14, 9,  13, 15, 14, 8,  13, 6,  5,  12, 7,  5,   //
                            11, 12, 14, 15, 14, 15, 9,  8,  9,  14, 5,  6,  8,  6,  5,  12,  //
                            9,  15, 5,  11, 6,  8,  13, 12, 5,  12, 13, 14, 11, 8,  5,  6};
constexpr uint8_t SR[80] = {8,  9,  9,  11, 13, 15, 15, 5,  7,  7,  8,  11, 14, 14, 12, 6,   //
                            9,  13, 15, 7,  12, 8,  9,  11, 7,  7,  12, 7,  6,  15, 13, 11,  //
                            9,  7,  15, 11, 8,  6,  6,  14, 12, 13, 5,  14, 13, 13, 7,  5,   //
                            15, 5,  8,  11, 14, 14, 6,  14, 6,  9,  12, 9,  12, 5,  15, 8,   //
                            8,  5,  12, 9,  12, 5,  14, 6,  8,  13, 6,  5,  15, 13, 11, 11};
constexpr uint32_t KL[5] = {0x00000000, 0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xA953FD4E};
constexpr uint32_t KR[5] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0x7A6D76E9, 0x00000000};

// The five Boolean functions; the left line uses f1..f5 in rounds 1..5, the right line f5..f1.
template <int F>
[[gnu::always_inline]] inline uint32_t f(uint32_t x, uint32_t y, uint32_t z) {
    if constexpr (F == 0) return x ^ y ^ z;
    if constexpr (F == 1) return (x & y) | (~x & z);
    if constexpr (F == 2) return (x | ~y) ^ z;
    if constexpr (F == 3) return (x & z) | (y & ~z);
    if constexpr (F == 4) return x ^ (y | ~z);
}

using Regs = std::array<uint32_t, 5>;

// Step I of one line. The five registers rotate roles from step to step instead of being moved:
// at step I the role A..E sits in slot (role - I) mod 5, and after 80 steps A..E are back in 0..4.
template <bool Right, std::size_t I>
[[gnu::always_inline]] inline void Step(Regs& v, const uint32_t* X) {
    constexpr int Round = int(I / 16);
    constexpr int Fn = Right ? 4 - Round : Round;
    constexpr uint32_t K = Right ? KR[Round] : KL[Round];
    constexpr std::size_t Word = Right ? RR[I] : RL[I];
    constexpr uint8_t Shift = Right ? SR[I] : SL[I];
    uint32_t& a = v[(80 - I) % 5];
    const uint32_t b = v[(81 - I) % 5];
    uint32_t& c = v[(82 - I) % 5];
    const uint32_t d = v[(83 - I) % 5];
    const uint32_t e = v[(84 - I) % 5];
    a = LRot32(a + f<Fn>(b, c, d) + X[Word] + K, Shift) + e;
    c = LRot32(c, 10);
}

template <std::size_t... I>
[[gnu::always_inline]] inline void Lines(Regs& l, Regs& r, const uint32_t* X, std::index_sequence<I...>) {
    // The lines are independent: interleaving them gives the processor two chains to overlap.
    ((Step<false, I>(l, X), Step<true, I>(r, X)), ...);
}

}  // namespace

template class qmx::TDCP_hashframe<qmx::Rmd160Core>;

void Rmd160Core::Init() { std::memcpy(H, qmx::Md4FamilyStart, sizeof H); }

void Rmd160Core::Compress(const uint8_t* Blocks, std::size_t Count) {
    uint32_t X[16];
    uint32_t* h = H;
    for (; Count > 0; --Count, Blocks += 64) {
        for (int i = 0; i < 16; ++i) X[i] = qmx::load32_le(Blocks + 4 * i);
        Regs l = {h[0], h[1], h[2], h[3], h[4]};
        Regs r = l;
        Lines(l, r, X, std::make_index_sequence<80>{});
        // The crosswise combination of the two lines.
        const uint32_t t = h[1] + l[2] + r[3];
        h[1] = h[2] + l[3] + r[4];
        h[2] = h[3] + l[4] + r[0];
        h[3] = h[4] + l[0] + r[1];
        h[4] = h[0] + l[1] + r[2];
        h[0] = t;
    }
    qmx::wipe_object(X, 0);
}
