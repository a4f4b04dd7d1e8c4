/*
 * Converts between Windows-1252 bytes, Unicode code points and UTF-8, with UTF-32 as the meeting
 * point. Both UTF-8 functions are built on the two code point functions, which share the table
 * High: one indexes it by byte, the other searches it by value. No state is kept between calls.
 */
#include "request/cp1252.h"

#include <array>
#include <cstdint>

namespace {

// Code points of the bytes 0x80..0x9F (the Unicode mapping of Windows-1252). The five bytes the code
// page leaves undefined (81, 8D, 8F, 90, 9D) map to the C1 controls of the same value, as the
// platform's own conversion does.
constexpr std::array<char32_t, 32> High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char ByteOf(char32_t c) {
    // Outside 0x80..0x9F byte and code point are equal. U+0081 is still found through High, but
    // U+0080 is not in it and gives "?".
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (std::size_t i = 0; i < High.size(); ++i)
        if (High[i] == c) return char(0x80 + i);
    return '?';
}

}  // namespace

std::string Cp1252FromUnicode(std::u32string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (char32_t c : Text) out += ByteOf(c);
    return out;
}

std::u32string UnicodeFromCp1252(std::string_view Bytes) {
    std::u32string out;
    out.reserve(Bytes.size());
    for (char b : Bytes) {
        const auto v = uint8_t(b);
        out += (v >= 0x80 && v < 0xA0) ? High[v - 0x80] : char32_t(v);
    }
    return out;
}

std::string Cp1252FromUtf8(std::string_view Text) {
    std::u32string code_points;
    for (std::size_t i = 0; i < Text.size();) {
        const auto lead = uint8_t(Text[i]);
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        char32_t c = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        // The last continuation byte must lie inside Text, so a sequence cut off at the end fails
        // here before anything past it is read.
        bool ok = extra >= 0 && i + std::size_t(extra) < Text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cont = uint8_t(Text[i + std::size_t(k)]);
            ok = (cont & 0xC0) == 0x80;
            // E2 82 AC builds 0x2, 0x82, then 0x20AC, which ends as the byte 0x80.
            c = (c << 6) | (cont & 0x3F);
        }
        code_points += ok ? c : U'?';
        i += ok ? std::size_t(extra) + 1 : 1;
    }
    return Cp1252FromUnicode(code_points);
}

std::string Utf8FromCp1252(std::string_view Bytes) {
    std::string out;
    out.reserve(Bytes.size());
    for (const char32_t c : UnicodeFromCp1252(Bytes)) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}
