#include "engines/base64.h"

#include <gtest/gtest.h>

#include "base/exception.h"
#include "support/vectors.h"

using namespace qmx;
using namespace qmxtest;

TEST(Base64, Rfc4648Vectors) {
    const struct {
        const char *Plain, *Text;
    } Cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const auto& c : Cases) {
        EXPECT_EQ(B64Encode(c.Plain), c.Text) << '"' << c.Plain << '"';
        EXPECT_EQ(B64Decode(c.Text), c.Plain) << '"' << c.Text << '"';
    }
}

TEST(Base64, EveryByteValueAndLengthRoundTrips) {
    std::string All;
    for (int i = 0; i < 256; ++i) All.push_back(char(i));
    for (std::size_t n = 0; n <= 7; ++n) {
        const std::string S = All.substr(256 - n) + std::string(n, '\0');
        EXPECT_EQ(B64Encode(S).size(), (2 * n + 2) / 3 * 4) << n;
        EXPECT_EQ(ToHex(B64Decode(B64Encode(S))), ToHex(S)) << n;
    }
    EXPECT_EQ(B64Decode(B64Encode(All)), All);
    EXPECT_EQ(B64Encode(std::string("\0\0\0", 3)), "AAAA");
}

TEST(Base64, DecoderIsLenientAboutAnythingButLength) {
    const struct {
        const char* Text;
        const char* Hex;
    } Cases[] = {
        {"Zg=A", "66"},      // "=" third: one byte, the fourth place not looked at
        {"Zh==", "66"},      // low bits before "==" are dropped
        {"Zm9=", "666F"},    // ... and before "="
        {"====", "FF"},      // "=" counts 63 where it is not padding
        {"////", "FFFFFF"},  // "/" counts 63 like any stranger
        {"----", "FFFFFF"}, {"Z=9vZm9v", "67FF6F666F6F"},  // "=" in a group that is not the last
        {"==AA", "FFF000"},                                // "=" in the first two places of the last group
        {"A=AA", "03F000"}, {"Zm9\n", "666F7F"},           // a line break is just another 63
    };
    for (const auto& c : Cases) EXPECT_EQ(ToHex(B64Decode(c.Text)), c.Hex) << c.Text;
}

TEST(Base64, LengthNotAMultipleOfFourIsRefused) {
    for (const char* Text : {"Z", "Zg", "Zg=", "Zm9vY", "Zm9vYmFy="}) {
        try {
            B64Decode(Text);
            ADD_FAILURE() << Text << " decoded";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Base64: Incorrect string format") << Text;
        }
    }
}
