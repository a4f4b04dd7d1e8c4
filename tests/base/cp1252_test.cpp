/*
 * Checks the Windows-1252 conversions in both directions, with characters the code page lacks and
 * malformed UTF-8.
 */
#include "base/cp1252.h"

#include <gtest/gtest.h>

#include <string>

using namespace qmx;

namespace {

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // Includes the five values Windows-1252 leaves unassigned, such as 0x81; they too must map to
    // distinct characters and back.
    for (int b = 0; b < 256; ++b) all += char(b);
    EXPECT_EQ(Cp1252FromUnicode(UnicodeFromCp1252(all)), all);
}

TEST(Cp1252, CharactersMapToTheirBytesAndOthersToAQuestionMark) {
    const struct {
        std::u32string text;
        std::string bytes;
    } cases[] = {
        {U"è à ç ñ °", "\xE8 \xE0 \xE7 \xF1 \xB0"},
        {U"\u20AC\u2019\u0178", "\x80\x92\x9F"},
        {U"\u0101\U0001F600x", "??x"},  // not in the code page
    };
    for (const auto& c : cases) EXPECT_EQ(Cp1252FromUnicode(c.text), c.bytes);
    // The pair C3 A8 becomes the single byte E8, and the three bytes of the euro sign become 80.
    EXPECT_EQ(Cp1252FromUtf8("Disco \xC3\xA8 \xE2\x82\xAC"), "Disco \xE8 \x80");
    EXPECT_EQ(Cp1252FromUtf8("a\xC3"), "a?");  // cut short
    EXPECT_EQ(Cp1252FromUtf8("\xFF"
                             "b"),
              "?b");  // not a lead byte
}

}  // namespace
