/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, keeping no state between calls.
 * Malformed UTF-8 yields replacement units, not an error. A surrogate standing alone passes either
 * way as its three-byte form, while a high and a low unit side by side join into one four-byte
 * sequence.
 */
#include "base/utf16.h"

#include "base/cp1252.h"

namespace qmx {

namespace {

constexpr char16_t Replacement = 0xFFFD;

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::u16string Utf16FromUtf8(std::string_view Text) {
    std::u16string Out;
    Out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size();) {
        const unsigned char Lead = Text[i];
        const std::size_t Length = Lead < 0x80             ? 1
                                   : (Lead & 0xE0) == 0xC0 ? 2
                                   : (Lead & 0xF0) == 0xE0 ? 3
                                   : (Lead & 0xF8) == 0xF0 ? 4
                                                           : 0;
        char32_t c = Length == 1 ? Lead : Length == 2 ? Lead & 0x1F : Length == 3 ? Lead & 0x0F : Lead & 0x07;
        // Tested before the loop, so a sequence cut off by the end of Text counts as malformed and
        // is not read past.
        bool Good = Length != 0 && i + Length <= Text.size();
        for (std::size_t k = 1; Good && k < Length; ++k) {
            Good = Continuation(Text[i + k]);
            c = c << 6 | (Text[i + k] & 0x3F);
        }
        // Overlong forms and values past U+10FFFF are malformed; surrogates (WTF-8) are names' own.
        static const char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
        Good = Good && c >= Least[Length] && c <= 0x10FFFF;
        if (!Good) {
            Out.push_back(Replacement);
            // Skips one byte, not Length: E2 82 41 gives two U+FFFD and then the A.
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600, split into 0x3D and 0x200: the units D83D DE00.
            Out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            Out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            Out.push_back(char16_t(c));
        }
        i += Length;
    }
    return Out;
}

std::string Utf8FromUtf16(std::u16string_view Text) {
    std::string Out;
    Out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char16_t Unit = Text[i];
        if (Unit >= 0xD800 && Unit <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 &&
            Text[i + 1] <= 0xDFFF) {
            AppendUtf8(Out, 0x10000 + ((char32_t(Unit) - 0xD800) << 10) + (char32_t(Text[i + 1]) - 0xDC00));
            // The low half is used up; without this step it would come out again as a lone
            // surrogate.
            ++i;
        } else {
            AppendUtf8(Out, Unit);  // a lone surrogate keeps its three-byte form
        }
    }
    return Out;
}

}  // namespace qmx
