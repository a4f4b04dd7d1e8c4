#include "engines/misty1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/vectors.h"

using namespace qmxtest;

namespace {

std::string Encrypt(const std::string& Key, const std::string& In) {
    TDCP_misty1 m;
    m.Init(Key.data(), int32_t(Key.size() * 8), nullptr);
    std::string out(In.size(), '\0');
    m.EncryptECB(In.data(), out.data());
    return out;
}

// Reverses the bytes of each 4-byte half.
std::string ReverseHalves(std::string b) {
    for (std::size_t i = 0; i < b.size(); i += 4) std::reverse(b.begin() + long(i), b.begin() + long(i) + 4);
    return b;
}

}  // namespace

// The component takes each half of the block little-endian: the RFC's pairs hold only with the bytes of
// each half reversed on the way in and out.
TEST(Misty1, HalvesAreLittleEndianAgainstTheRfc) {
    for (const auto& v : LoadVectors("misty1.vec")) {
        const std::string key = FromHex(v.at("Key")), rfcIn = FromHex(v.at("RfcIn")),
                          rfcOut = FromHex(v.at("RfcOut"));
        EXPECT_NE(ToHex(Encrypt(key, rfcIn)), ToHex(rfcOut));
        EXPECT_EQ(ToHex(ReverseHalves(Encrypt(key, ReverseHalves(rfcIn)))), ToHex(rfcOut));
        EXPECT_EQ(ToHex(ReverseHalves(rfcIn)), v.at("In"));
    }
}

TEST(Misty1, SubstitutionTablesArePermutations) {
    using namespace misty1;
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
    const auto& EK = m.KeyedCore().KeyData;
    EXPECT_EQ(EK[0], 0x0011u);
    EXPECT_EQ(EK[7], 0xEEFFu);
    m.Burn();
    for (uint32_t w : m.KeyedCore().KeyData) ASSERT_EQ(w, 0xFFFFFFFFu);
}
