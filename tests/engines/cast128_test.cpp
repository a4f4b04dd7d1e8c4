/*
 * Checks CAST-128 against the long chained test of its RFC, then the round count chosen from the
 * key length, and the key schedule words before and after Burn.
 */
#include "engines/cast128.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/vectors.h"

using namespace qmxtest;

// RFC 2144 Appendix B.2: a and b start equal; a million times, a is encrypted (both halves) under
// key b, then b under key a.
TEST(Cast128, MaintenanceTestOfRfc2144) {
    std::string a = FromHex("0123456712345678234567893456789A"), b = a;
    TDCP_cast128 c;
    for (int i = 0; i < 1000000; ++i) {
        c.Init(b.data(), 128, nullptr);
        c.EncryptECB(a.data(), a.data());
        c.EncryptECB(a.data() + 8, a.data() + 8);
        // Keyed with the a just rewritten, so this Init must follow both encryptions above.
        c.Init(a.data(), 128, nullptr);
        c.EncryptECB(b.data(), b.data());
        c.EncryptECB(b.data() + 8, b.data() + 8);
    }
    EXPECT_EQ(ToHex(a), "EEA9D0A249FD3BA6B3436FB89D6DCA92");
    EXPECT_EQ(ToHex(b), "B2C95EB00C31AD7180AC05B8E83D696E");
}

// 80 bits is the longest key listed with 12 rounds and 88 the shortest with 16, so the table
// covers both sides of the boundary.
TEST(Cast128, RoundCountFollowsKeyLength) {
    const struct { int32_t Bits, Rounds; } cases[] = {{8, 12}, {40, 12}, {80, 12}, {88, 16}, {128, 16}};
    const uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    TDCP_cast128 c;
    for (const auto& k : cases) {
        c.Init(key, k.Bits, nullptr);
        EXPECT_EQ(c.KeyedCore().Rounds, k.Rounds) << k.Bits;
    }
}

TEST(Cast128, RotationsBelow32AndBurn) {
    TDCP_cast128 c;
    const uint8_t key[5] = {0x01, 0x23, 0x45, 0x67, 0x12};
    c.Init(key, 40, nullptr);
    // The upper sixteen words are the rotation amounts, which must stay below the 32-bit word
    // size.
    EXPECT_TRUE(std::all_of(c.KeyedCore().KeyData + 16, c.KeyedCore().KeyData + 32,
                            [](uint32_t w) { return w < 32; }));
    c.Burn();
    EXPECT_FALSE(c.Initialized());
    EXPECT_TRUE(std::all_of(c.KeyedCore().KeyData, c.KeyedCore().KeyData + 32,
                            [](uint32_t w) { return w == 0xFFFFFFFF; }));
    // Burn leaves the round count alone: the 12 chosen for the 40-bit key is still there.
    EXPECT_EQ(c.KeyedCore().Rounds, 12);
}
