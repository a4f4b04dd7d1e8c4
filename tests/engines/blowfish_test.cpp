#include "engines/blowfish.h"

#include <gtest/gtest.h>

#include <algorithm>

// Burn overwrites the keyed P-array and S-boxes, not just the flag.
TEST(Blowfish, BurnFillsTheTablesWithOnes) {
    const uint8_t key[20] = {0x01, 0x23, 0x45, 0x67, 0x89};
    TDCP_blowfish c;
    c.Init(key, 160, nullptr);
    c.Burn();
    const auto allOnes = [](const auto& Words) {
        return std::all_of(std::begin(Words), std::end(Words), [](uint32_t w) { return w == 0xFFFFFFFFu; });
    };
    EXPECT_TRUE(allOnes(c.KeyedCore().PBox));
    for (const auto& box : c.KeyedCore().SBox) EXPECT_TRUE(allOnes(box));
}
