#include "request_table.h"

#include <cstdio>
#include <string_view>

#include "base/codepages.h"
#include "base/cp1252.h"

using namespace qmx;
using namespace qmx::request;

namespace qmxcrypt {

namespace {

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The control characters of UTF-8 text as escapes: C0 and DEL as \xHH, C1 as \u00HH.
std::string Escaped(const std::string& Utf8) {
    std::string Out;
    for (const char32_t c : UnicodeFromUtf8(Utf8)) {
        char Escape[8];
        if (IsControl(c)) {
            std::snprintf(Escape, sizeof Escape, c < 0x80 ? "\\x%02x" : "\\u%04x", unsigned(c));
            Out += Escape;
        } else {
            Out += Utf8FromUnicode(std::u32string(1, c));
        }
    }
    return Out;
}

// Whether a spreadsheet would read Value as a number, a date or a time: digits with no other letters
// than an exponent's, and the signs and separators of numbers and dates.
bool LooksNumeric(const std::string& Value) {
    bool Digit = false;
    for (const char c : Value) {
        if (c >= '0' && c <= '9')
            Digit = true;
        else if (std::string_view(" .,:/-+eE%").find(c) == std::string_view::npos)
            return false;
    }
    return Digit;
}

// A file name as valid UTF-8: a byte that starts no well-formed sequence becomes U+FFFD, so that the
// table stays readable by strict parsers whatever names the files were saved under.
std::string Utf8Name(const std::string& Name) {
    std::string Out;
    for (std::size_t i = 0; i < Name.size();) {
        const auto Lead = static_cast<unsigned char>(Name[i]);
        std::size_t Length = Lead < 0x80                    ? 1
                             : Lead >= 0xC2 && Lead <= 0xDF ? 2
                             : Lead >= 0xE0 && Lead <= 0xEF ? 3
                             : Lead >= 0xF0 && Lead <= 0xF4 ? 4
                                                            : 0;
        for (std::size_t k = 1; k < Length; ++k) {
            const auto c = i + k < Name.size() ? static_cast<unsigned char>(Name[i + k]) : 0;
            // The second byte's range also rules out overlong forms, surrogates and code points past
            // U+10FFFF.
            const unsigned char Low = k > 1 ? 0x80 : Lead == 0xE0 ? 0xA0 : Lead == 0xF0 ? 0x90 : 0x80;
            const unsigned char High = k > 1 ? 0xBF : Lead == 0xED ? 0x9F : Lead == 0xF4 ? 0x8F : 0xBF;
            if (c < Low || c > High) Length = 0;
        }
        if (Length) {
            Out.append(Name, i, Length);
            i += Length;
        } else {
            Out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return Out;
}

std::string CsvField(std::string Value) {
    // The request's fields are typed by whoever sent it: a leading =, +, - or @ would run as a formula in
    // the spreadsheet the maker opens the table with (tabs and line breaks are escaped by now).
    if (!Value.empty() && std::string_view("=+-@").find(Value[0]) != std::string_view::npos)
        Value.insert(Value.begin(), '\'');
    else if (LooksNumeric(Value))
        Value = "=\"" + Value + "\"";  // no quote inside: LooksNumeric allows none
    if (Value.find_first_of(",\"\r\n") == std::string::npos) return Value;
    std::string Quoted = "\"";
    for (const char c : Value) Quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return Quoted += '"';
}

std::string JsonString(const std::string& Value) {
    std::string Out = "\"";
    for (const char c : Value) {
        switch (c) {
            case '"':
                Out += "\\\"";
                break;
            case '\\':
                Out += "\\\\";
                break;
            case '\n':
                Out += "\\n";
                break;
            case '\r':
                Out += "\\r";
                break;
            case '\t':
                Out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    char Escape[8];
                    std::snprintf(Escape, sizeof Escape, "\\u%04x", unsigned(c));
                    Out += Escape;
                } else {
                    Out += c;
                }
        }
    }
    return Out += '"';
}

// JSON text may hold C1 controls raw; a terminal showing the table might act on them.
std::string JsonValue(const std::string& Utf8) {
    std::string Out;
    for (const char32_t c : UnicodeFromUtf8(Utf8)) {
        if (c >= 0x80 && c <= 0x9F) {
            char Escape[8];
            std::snprintf(Escape, sizeof Escape, "\\u%04x", unsigned(c));
            Out += Escape;
        } else {
            Out += Utf8FromUnicode(std::u32string(1, c));
        }
    }
    return Out;
}

}  // namespace

std::string VisibleText(const std::string& Bytes, int CodePage) {
    return Escaped(Utf8FromCodePage(CodePage, Bytes));
}

std::string RequestTableCsv(const std::vector<NamedRequest>& Requests, int CodePage) {
    std::string Out =
        "\xEF\xBB\xBF"
        "file";
    for (const char* Name : RequestFieldNames) (Out += ',') += Name;
    Out += "\r\n";
    for (const auto& r : Requests) {
        Out += CsvField(Escaped(Utf8Name(r.File)));
        for (const auto& Value : r.Record.Fields) (Out += ',') += CsvField(VisibleText(Value, CodePage));
        Out += "\r\n";
    }
    return Out;
}

std::string RequestTableJson(const std::vector<NamedRequest>& Requests, int CodePage) {
    std::string Out = "[";
    for (std::size_t i = 0; i < Requests.size(); ++i) {
        Out += i ? ",\n  {" : "\n  {";
        Out += "\"file\": " + JsonString(JsonValue(Utf8Name(Requests[i].File)));
        for (std::size_t f = 0; f < RequestFieldCount; ++f)
            Out += std::string(", \"") + RequestFieldNames[f] +
                   "\": " + JsonString(JsonValue(Utf8FromCodePage(CodePage, Requests[i].Record.Fields[f])));
        Out += "}";
    }
    return Out += Requests.empty() ? "]\n" : "\n]\n";
}

}  // namespace qmxcrypt
