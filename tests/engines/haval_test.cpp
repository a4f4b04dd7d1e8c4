/*
 * Pins how HAVAL's digest size is chosen and when it takes effect: requests are rounded to a
 * supported size, and Final uses the size in force when it is called.
 */
#include "engines/haval.h"

#include <gtest/gtest.h>

#include "support/vectors.h"

using namespace qmxtest;

TEST(Haval, SetHashSizeRoundsUpToAnAllowedSize) {
    const struct {
        int32_t asked, got;
    } cases[] = {{100, 128}, {128, 128}, {129, 160},  {161, 192}, {192, 192},
                 {200, 224}, {225, 256}, {1000, 256}, {0, 128},   {-5, 128}};
    // 129 goes up to 160; requests above 256 are capped there, and zero or negative ones give 128.
    for (const auto& c : cases) {
        TDCP_haval Hash;
        Hash.SetHashSize(c.asked);
        EXPECT_EQ(Hash.HashSize(), c.got) << c.asked;
    }
}

TEST(Haval, SizeSetBetweenInitAndFinalAppliesToThatFinal) {
    TDCP_haval Hash;
    Hash.Init();
    Hash.UpdateStr("abc");
    Hash.SetHashSize(160);
    uint8_t Digest[20];
    Hash.Final(Digest);
    EXPECT_EQ(ToHex(Digest, 20), "AE646B04845E3351F00C5161D138940E1FA0C11C");
    EXPECT_EQ(Hash.HashSize(), 160);  // Final burns the state, not the size
}
