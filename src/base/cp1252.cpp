#include "base/cp1252.h"

#include <array>
#include <cstdint>

namespace qmx {

namespace {

// Code points of the bytes 0x80..0x9F (the Unicode mapping of Windows-1252). The five bytes the code
// page leaves undefined (81, 8D, 8F, 90, 9D) map to the C1 controls of the same value, as the
// platform's own conversion does.
constexpr std::array<char32_t, 32> High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t CodePointOf(char Byte) {
    const auto v = uint8_t(Byte);
    return (v >= 0x80 && v < 0xA0) ? High[v - 0x80] : char32_t(v);
}

// The byte of c in the code page; false when it has none.
bool ByteOf(char32_t c, char& Byte) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        Byte = char(c);
        return true;
    }
    for (std::size_t i = 0; i < High.size(); ++i)
        if (High[i] == c) {
            Byte = char(0x80 + i);
            return true;
        }
    return false;
}

// The UTF-8 sequence at Text[At]: its code point, At moved past it. False, At moved one byte, when it
// is malformed (a stray or missing continuation byte, an overlong form, a surrogate, past U+10FFFF).
bool NextUtf8(std::string_view Text, std::size_t& At, char32_t& c) {
    const auto Lead = uint8_t(Text[At]);
    const int Extra = Lead < 0x80           ? 0
                      : (Lead >> 5) == 0x6  ? 1
                      : (Lead >> 4) == 0xE  ? 2
                      : (Lead >> 3) == 0x1E ? 3
                                            : -1;
    bool Ok = Extra >= 0 && At + std::size_t(Extra) < Text.size();
    c = Extra == 0 ? Lead : Extra == 1 ? (Lead & 0x1F) : Extra == 2 ? (Lead & 0x0F) : (Lead & 0x07);
    for (int k = 1; Ok && k <= Extra; ++k) {
        const auto Next = uint8_t(Text[At + std::size_t(k)]);
        Ok = (Next & 0xC0) == 0x80;
        c = (c << 6) | (Next & 0x3F);
    }
    constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
    Ok = Ok && c >= Least[Extra] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    At += Ok ? std::size_t(Extra) + 1 : 1;
    return Ok;
}

template <class Bytes>
void PutUtf8(Bytes& Out, char32_t c) {
    if (c < 0x80) {
        Out.push_back(char(c));
    } else if (c < 0x800) {
        Out.push_back(char(0xC0 | (c >> 6)));
        Out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        Out.push_back(char(0xE0 | (c >> 12)));
        Out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        Out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        Out.push_back(char(0xF0 | (c >> 18)));
        Out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        Out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        Out.push_back(char(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::string Cp1252FromUnicode(std::u32string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (char32_t c : Text) {
        char b = '?';
        ByteOf(c, b);
        out += b;
    }
    return out;
}

std::u32string UnicodeFromCp1252(std::string_view Bytes) {
    std::u32string out;
    out.reserve(Bytes.size());
    for (char b : Bytes) out += CodePointOf(b);
    return out;
}

std::string Cp1252FromUtf8(std::string_view Text) {
    std::string out;
    Cp1252FromUtf8Checked(Text, out);
    return out;
}

char32_t Cp1252FromUtf8Checked(std::string_view Text, std::string& Out) {
    Out.clear();
    Out.reserve(Text.size());
    char32_t first = 0;
    for (std::size_t i = 0; i < Text.size();) {
        char32_t c;
        char b = '?';
        if (!NextUtf8(Text, i, c)) c = 0xFFFD;
        if (!ByteOf(c, b) && !first) first = c;
        Out += b;
    }
    return first;
}

std::string Utf8FromUnicode(std::u32string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (char32_t c : Text) PutUtf8(out, c);
    return out;
}

std::u32string UnicodeFromUtf8(std::string_view Text) {
    std::u32string out;
    out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size();) {
        char32_t c;
        out += NextUtf8(Text, i, c) ? c : char32_t(0xFFFD);
    }
    return out;
}

std::string Utf8FromCp1252(std::string_view Bytes) {
    std::string out;
    out.reserve(Bytes.size());
    for (char b : Bytes) PutUtf8(out, CodePointOf(b));
    return out;
}

Cp1252Verdict Cp1252FromUtf8Exactly(std::string_view Text, qmx::Secret& Out) {
    Out.clear();
    Out.resize(Text.size());  // never more bytes than the UTF-8 text: no growth, no copy left behind
    std::size_t Length = 0;
    for (std::size_t i = 0; i < Text.size();) {
        char32_t c;
        const bool Valid = NextUtf8(Text, i, c);
        if (!Valid || !ByteOf(c, Out[Length++])) {
            Out.clear();
            return Valid ? Cp1252Verdict::OutsideCodePage : Cp1252Verdict::InvalidUtf8;
        }
    }
    Out.resize(Length);
    return Cp1252Verdict::Converted;
}

void AppendUtf8(qmx::Secret& Out, char32_t CodePoint) { PutUtf8(Out, CodePoint); }
void AppendUtf8(std::string& Out, char32_t CodePoint) { PutUtf8(Out, CodePoint); }

}  // namespace qmx
