/*
 * Checks the Twofish tables and key handling. The two byte permutations are compared with known
 * first entries and tested for being one-to-one; the MDS table is then recomputed from them with
 * an independent multiplication, so an error in the table's own shortcuts shows up. The last test
 * follows key lengths through Init and Burn.
 */
#include "engines/twofish.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

// Product in GF(2^8) modulo x^8+x^6+x^5+x^3+1 by plain shift-and-add, as a cross-check of the
// table built from the LFSR shortcuts.
uint8_t GfMul(uint8_t a, uint8_t b) {
    unsigned p = 0;
    for (int i = 0; i < 8; ++i)
        if (b >> i & 1) p ^= unsigned(a) << i;
    // Clears the bits above 7 from the top down, since each XOR can set lower ones: 0x80 times 2
    // gives 0x100, and 0x100 ^ 0x169 leaves 0x69.
    for (int i = 15; i >= 8; --i)
        if (p >> i & 1) p ^= 0x169u << (i - 8);
    return uint8_t(p);
}

}  // namespace

TEST(Twofish, PermutationsAndMdsTable) {
    using namespace twofish;
    const uint8_t q0Start[] = {0xA9, 0x67, 0xB3, 0xE8}, q1Start[] = {0x75, 0xF3, 0xC6, 0xF4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p8x8[0][i], q0Start[i]);
        EXPECT_EQ(p8x8[1][i], q1Start[i]);
    }
    for (int row = 0; row < 2; ++row) {
        bool seen[256] = {};
        // 256 inputs can mark all 256 entries only if no two share an output.
        for (int x = 0; x < 256; ++x) seen[p8x8[row][x]] = true;
        EXPECT_EQ(std::count(std::begin(seen), std::end(seen), true), 256)
            << "q" << row << " is a permutation";
    }
    // The MDS matrix of the designers' paper, row by row.
    const uint8_t M[4][4] = {{0x01, 0xEF, 0x5B, 0x5B},
                             {0x5B, 0xEF, 0xEF, 0x01},
                             {0xEF, 0x5B, 0x01, 0xEF},
                             {0xEF, 0x01, 0xEF, 0x5B}};
    for (int p = 0; p < 4; ++p) {
        // Columns 0 and 2 go through p8x8[1], columns 1 and 3 through p8x8[0]; matrix row 0 lands
        // in the lowest byte.
        const uint8_t* q = p8x8[p % 2 == 0 ? 1 : 0];
        for (int x = 0; x < 256; ++x) {
            uint32_t expected = 0;
            for (int row = 0; row < 4; ++row) expected |= uint32_t(GfMul(M[row][p], q[x])) << (8 * row);
            ASSERT_EQ(MDS()[p][x], expected) << p << " " << x;
        }
    }
}

TEST(Twofish, PaddedKeyLengthAndBurn) {
    const struct {
        int32_t Bits, KeyLen;
    } cases[] = {{8, 128}, {128, 128}, {136, 192}, {160, 192}, {192, 192}, {200, 256}, {256, 256}};
    const uint8_t key[32] = {9, 8, 7};
    for (const auto& c : cases) {
        TDCP_twofish t;
        t.Init(key, c.Bits, nullptr);
        // Key lengths round up to 128, 192 or 256 bits, so 136 becomes 192.
        EXPECT_EQ(t.KeyedCore().KeyLen, c.KeyLen) << c.Bits;
        t.Burn();
        EXPECT_EQ(t.KeyedCore().KeyLen, c.KeyLen) << "Burn keeps KeyLen";
        const auto& core = t.KeyedCore();
        // Burn overwrites the key material with one bits, not zeros.
        for (uint32_t w : core.SubKeys) ASSERT_EQ(w, 0xFFFFFFFFu);
        for (uint32_t w : core.sboxKeys) ASSERT_EQ(w, 0xFFFFFFFFu);
        for (uint32_t w : core.sbox) ASSERT_EQ(w, 0xFFFFFFFFu);
    }
}
