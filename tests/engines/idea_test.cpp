/*
 * Checks the IDEA key schedule, its multiplication modulo 65537 and the wiping of subkeys. The
 * expected subkeys are parsed from the comment header of the vector file, so the wording and
 * layout of that header matter to these tests.
 */
#include "engines/idea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "support/vectors.h"

using namespace qmx;
using namespace qmxtest;

namespace {

// The hexadecimal words listed after Label in the comments of idea.vec (the designers' example).
std::vector<uint16_t> PublishedWords(const std::string& Label) {
    std::ifstream in(DataPath("vectors/idea.vec"));
    std::string line, words;
    bool inside = false;
    while (std::getline(in, line)) {
        // Only the leading block of # lines is searched; the first other line ends the scan.
        if (line.rfind("#", 0) != 0) break;
        const auto at = line.find(Label);
        if (at != std::string::npos) {
            inside = true;
            words = line.substr(line.find(':', at) + 1);
        } else if (inside && line.rfind("#   ", 0) == 0) {
            // Dropping just the # keeps the leading spaces, which separate this line's first word
            // from the previous line's last.
            words += line.substr(1);
        } else {
            inside = false;
        }
    }
    // A label that was not found leaves words empty and yields an empty vector, which callers must
    // check for.
    std::vector<uint16_t> out;
    std::istringstream s(words);
    for (std::string w; s >> w;) out.push_back(uint16_t(std::stoul(w, nullptr, 16)));
    return out;
}

std::string Hex(const uint16_t* w, std::size_t n) {
    std::string bytes;
    for (std::size_t i = 0; i < n; ++i) bytes += {char(w[i] >> 8), char(w[i] & 0xFF)};
    return ToHex(bytes);
}

}  // namespace

TEST(Idea, DesignersSubkeys) {
    const auto ek = PublishedWords("Encryption subkeys");
    const auto dk = PublishedWords("Decryption subkeys");
    // These must stop the test on a short list, because Hex below reads 24 and 12 words without a
    // bounds check.
    ASSERT_EQ(ek.size(), 24u);
    ASSERT_EQ(dk.size(), 12u);
    const std::string key = FromHex("00010002000300040005000600070008");
    TDCP_idea c;
    c.Init(key.data(), 128, nullptr);
    EXPECT_EQ(Hex(c.KeyedCore().EK, 24), Hex(ek.data(), 24));
    EXPECT_EQ(Hex(c.KeyedCore().DK, 12), Hex(dk.data(), 12));
}

TEST(Idea, MultiplicationModulo65537) {
    const struct {
        uint16_t x, y, product;
    } muls[] = {
        // 0 stands for 2^16 = -1; 65535 is -2; 256 * 256 = 2^16 comes out as 0.
        {0, 0, 1}, {0, 1, 0},         {0, 2, 65535}, {1, 1, 1},
        {2, 3, 6}, {65535, 65535, 4}, {256, 256, 0}, {32769, 2, 1},
    };
    for (const auto& m : muls) {
        uint16_t x = m.x;
        // Mul overwrites its first operand with the product, hence the copy. For 32769 * 2 = 65538
        // the remainder is 1.
        IdeaCore::Mul(x, m.y);
        EXPECT_EQ(x, m.product) << m.x << " * " << m.y;
    }
    // 0 is its own inverse because (-1) * (-1) = 1; 65535 is -2, and -2 * 32768 = -65536, which is
    // 1.
    const struct { uint16_t x, inverse; } invs[] = {{0, 0}, {1, 1}, {2, 32769}, {65535, 32768}};
    for (const auto& i : invs) EXPECT_EQ(IdeaCore::MulInv(i.x), i.inverse) << i.x;
    // The counter is 32 bits wide since a 16-bit one could never reach 65536 to end the loop.
    for (uint32_t x = 2; x < 65536; x += 97) {
        uint16_t p = uint16_t(x);
        IdeaCore::Mul(p, IdeaCore::MulInv(uint16_t(x)));
        EXPECT_EQ(p, 1) << x;
    }
}

TEST(Idea, BurnFillsTheSubkeysWithOnes) {
    TDCP_idea c;
    const uint8_t key[16] = {7};
    c.Init(key, 128, nullptr);
    c.Burn();
    EXPECT_FALSE(c.Initialized());
    auto allOnes = [](uint16_t w) { return w == 0xFFFF; };
    // 52 subkeys are eight rounds of six plus four for the output transformation.
    EXPECT_TRUE(std::all_of(c.KeyedCore().EK, c.KeyedCore().EK + 52, allOnes));
    EXPECT_TRUE(std::all_of(c.KeyedCore().DK, c.KeyedCore().DK + 52, allOnes));
}
