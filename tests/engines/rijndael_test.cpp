/*
 * Checks Rijndael's inverse S-box, its key expansion and Burn by reading the core's tables and
 * round keys directly. Init fixes the round count from the key length, and that count selects the
 * last row of both the encryption and decryption schedules.
 */
#include "engines/rijndael.h"

#include <gtest/gtest.h>

#include "support/vectors.h"

using namespace qmxtest;

TEST(Rijndael, InverseSBoxInvertsTheSBox) {
    using namespace rijndael;
    // Passing for all 256 values also proves that S has no duplicates, so S5 undoes it completely.
    for (int x = 0; x < 256; ++x) ASSERT_EQ(S5[S[x]], x);
}

TEST(Rijndael, RoundKeysInStandardOrderAndRoundCounts) {
    // Last round key of the expansion examples of FIPS 197 Appendix A.1 to A.3, as bytes of row
    // numrounds; the row is what a 128-bit load would see.
    const struct {
        const char* Key;
        int32_t Rounds;
        const char* LastRoundKey;
    } cases[] = {
        {"2B7E151628AED2A6ABF7158809CF4F3C", 10, "D014F9A8C9EE2589E13F0CC8B6630CA6"},
        {"8E73B0F7DA0E6452C810F32B809079E562F8EAD2522C6B7B", 12, "E98BA06F448C773C8ECC720401002202"},
        {"603DEB1015CA71BE2B73AEF0857D77811F352C073B6108D72D9810A30914DFF4", 14,
         "FE4890D1E6188D0B046DF344706C631E"},
    };
    for (const auto& c : cases) {
        const std::string key = FromHex(c.Key);
        TDCP_rijndael r;
        r.Init(key.data(), int32_t(key.size() * 8), nullptr);
        const auto& core = r.KeyedCore();
        // Must hold before going on, as the round count indexes the rows read below.
        ASSERT_EQ(core.numrounds, c.Rounds);
        uint8_t row[16];
        // The low byte of each word is the first key byte: the word 0xA8F914D0 is stored as D0 14
        // F9 A8, the start of the first expected row.
        for (int i = 0; i < 4; ++i) qmx::store32_le(row + 4 * i, core.rk[c.Rounds][i]);
        EXPECT_EQ(ToHex(row, 16), c.LastRoundKey);
        // The outer decryption round keys are the encryption ones, the inner ones differ.
        EXPECT_EQ(core.drk[0][0], core.rk[0][0]);
        EXPECT_EQ(core.drk[c.Rounds][3], core.rk[c.Rounds][3]);
        EXPECT_NE(core.drk[1][0], core.rk[1][0]);
    }
    // Lengths between the standard ones take the round count of the next larger: 136 bits gives 12
    // as 192 does, and 200 gives 14 as 256 does.
    const struct {
        int32_t Bits, Rounds;
    } counts[] = {{8, 10}, {128, 10}, {136, 12}, {160, 12}, {192, 12}, {200, 14}, {256, 14}};
    const uint8_t key[32] = {};
    for (const auto& c : counts) {
        TDCP_rijndael r;
        r.Init(key, c.Bits, nullptr);
        EXPECT_EQ(r.KeyedCore().numrounds, c.Rounds) << c.Bits;
    }
}

TEST(Rijndael, BurnWipesRoundKeysAndRoundCount) {
    const uint8_t key[32] = {1, 2, 3};
    TDCP_rijndael r;
    r.Init(key, 256, nullptr);
    r.Burn();
    EXPECT_EQ(r.KeyedCore().numrounds, 0);
    const auto* rk = reinterpret_cast<const uint8_t*>(r.KeyedCore().rk);
    const auto* drk = reinterpret_cast<const uint8_t*>(r.KeyedCore().drk);
    // The AND equals 0xFF only when both bytes do, so one comparison covers both schedules,
    // including rows a shorter key would leave unused.
    for (std::size_t i = 0; i < sizeof r.KeyedCore().rk; ++i) ASSERT_EQ(rk[i] & drk[i], 0xFF) << i;
    // Burn overwrites the chaining value as well as the keys.
    for (uint8_t b : r.GetIV()) EXPECT_EQ(b, 0xFF);
}
