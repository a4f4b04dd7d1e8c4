/*
 * Checks the GOST engine's internals rather than its ciphertext: the byte-wide lookup tables
 * against a nibble-by-nibble substitution, the key words Init loads, and what Burn leaves in them.
 */
#include "engines/gost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

using namespace qmx;

namespace {

// The round function's substitution done nibble by nibble through k1..k8, then rotated by 11.
uint32_t NibbleWise(uint32_t x) {
    uint32_t y = 0;
    for (int i = 0; i < 8; ++i) y |= uint32_t(GostCore::SBox[i][(x >> (4 * i)) & 15]) << (4 * i);
    return std::rotl(y, 11);
}

}  // namespace

TEST(Gost, LookupTablesMatchTheSBoxes) {
    EXPECT_EQ(GostCore::sTable[0][0], 0x00072000u);  // byte 0xE4 rotated left by 11
    for (uint32_t x : {0u, 1u, 0xFFFFFFFFu, 0x12345678u, 0x80000001u, 0xDEADBEEFu}) {
        const auto& t = GostCore::sTable;
        // Each table covers one byte with the rotation by 11 already applied; rotated bytes occupy
        // separate bits, so XOR joins them without interference.
        EXPECT_EQ(t[0][x & 0xFF] ^ t[1][(x >> 8) & 0xFF] ^ t[2][(x >> 16) & 0xFF] ^ t[3][x >> 24],
                  NibbleWise(x))
            << std::hex << x;
    }
}

TEST(Gost, KeyWordsAreLittleEndianAndZeroPadded) {
    uint8_t key[20];
    for (int i = 0; i < 20; ++i) key[i] = uint8_t(0x10 + i);
    TDCP_gost c;
    c.Init(key, 160, nullptr);
    // Bytes 10 11 12 13 load as 0x13121110; 160 bits fill five words, leaving three zero.
    const uint32_t expected[8] = {0x13121110, 0x17161514, 0x1B1A1918, 0x1F1E1D1C, 0x23222120, 0, 0, 0};
    EXPECT_TRUE(std::equal(expected, expected + 8, c.KeyedCore().KeyData));
}

TEST(Gost, BurnFillsTheKeyWithOnes) {
    TDCP_gost c;
    const uint8_t key[32] = {};
    c.Init(key, 256, nullptr);
    c.Burn();
    EXPECT_FALSE(c.Initialized());
    // KeyData is read after Burn, when Initialized is already false.
    EXPECT_TRUE(std::all_of(c.KeyedCore().KeyData, c.KeyedCore().KeyData + 8,
                            [](uint32_t w) { return w == 0xFFFFFFFF; }));
}
