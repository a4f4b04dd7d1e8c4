#include "engines/misty1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(Misty1, SubstitutionTables) {
    using namespace misty1;
    const uint8_t s7Start[] = {0x1B, 0x32, 0x33, 0x5A};
    const uint32_t s9Start[] = {0x1C3, 0x0CB, 0x153, 0x19F};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(S7TABLE[i], s7Start[i]);
        EXPECT_EQ(S9TABLE[i], s9Start[i]);
    }
    // Both are permutations, so a mistyped entry shows up as a duplicate.
    std::vector<bool> seen7(128), seen9(512);
    for (uint8_t v : S7TABLE) seen7.at(v) = true;
    for (uint32_t v : S9TABLE) seen9.at(v) = true;
    EXPECT_EQ(std::count(seen7.begin(), seen7.end(), true), 128);
    EXPECT_EQ(std::count(seen9.begin(), seen9.end(), true), 512);
}

TEST(Misty1, KeyScheduleAndBurn) {
    // Key bytes are read big-endian into EK[0..7], unlike the data halves.
    const uint8_t key[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                             0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    TDCP_misty1 m;
    m.Init(key, 128, nullptr);
    const auto& EK = m.core().KeyData;
    EXPECT_EQ(EK[0], 0x0011u);
    EXPECT_EQ(EK[7], 0xEEFFu);
    m.Burn();
    for (uint32_t w : m.core().KeyData) ASSERT_EQ(w, 0xFFFFFFFFu);
}
