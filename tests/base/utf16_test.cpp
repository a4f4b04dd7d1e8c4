#include "base/utf16.h"

#include <gtest/gtest.h>

#include <string>

using namespace qmx;

namespace {

// Names Windows allows, each back exactly: letters beyond Windows-1252, a full-width solidus that a
// best-fit mapping would turn into a separator, a character beyond the basic plane, a lone surrogate.
TEST(Utf16, EveryNameComesBackExactly) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"plain.enc", u"plain.enc"},
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA.enc",
         u"\u0141\u00F3d\u017A.enc"},  // Łódź.enc
        {"sub\xEF\xBC\x8Fx.enc", u"sub\uFF0Fx.enc"},
        {"\xC4\x80.enc", u"\u0100.enc"},
        {"C:\\Istituto \xE2\x80\x93 Sede \xE2\x82\xAC", u"C:\\Istituto \u2013 Sede \u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"a\xED\xA0\x80z", std::u16string{u'a', char16_t(0xD800), u'z'}},  // a lone high surrogate
        {"\xED\xBF\xBF", std::u16string{char16_t(0xDFFF)}},                // a lone low one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(Utf16, MalformedBytesBecomeTheReplacementCharacter) {
    EXPECT_EQ(Utf16FromUtf8("a\xC3"), u"a\uFFFD");  // cut short
    EXPECT_EQ(Utf16FromUtf8("\xFF"
                            "b"),
              u"\uFFFD"
              "b");                                         // not a lead byte
    EXPECT_EQ(Utf16FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");  // an overlong "/" is no separator
    EXPECT_EQ(Utf16FromUtf8("\xF4\x90\x80\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD");  // past U+10FFFF
}

}  // namespace
