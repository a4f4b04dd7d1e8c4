#include "request_table.h"

#include <cstdio>
#include <string_view>

#include "base/cp1252.h"

using namespace qmx;
using namespace qmx::request;

namespace qmxcrypt {

namespace {

// Request values travel as Windows-1252 bytes; file names are already in the system's UTF-8.
std::string Utf8Value(const std::string& Cp1252) { return Utf8FromCp1252(Cp1252); }

// A file name as valid UTF-8: a byte that starts no well-formed sequence becomes U+FFFD, so that the
// table stays readable by strict parsers whatever names the files were saved under.
std::string Utf8Name(const std::string& Name) {
    std::string Out;
    for (std::size_t i = 0; i < Name.size();) {
        const auto Lead = static_cast<unsigned char>(Name[i]);
        std::size_t Length = Lead < 0x80 ? 1 : Lead >= 0xC2 && Lead <= 0xDF ? 2 : Lead >= 0xE0 && Lead <= 0xEF ? 3
                             : Lead >= 0xF0 && Lead <= 0xF4 ? 4 : 0;
        for (std::size_t k = 1; k < Length; ++k) {
            const auto c = i + k < Name.size() ? static_cast<unsigned char>(Name[i + k]) : 0;
            // The second byte's range also rules out overlong forms, surrogates and code points past U+10FFFF.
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
    // The request's fields are typed by whoever sent it: a leading =, +, -, @, tab or CR would run as a
    // formula in the spreadsheet the maker opens the table with.
    if (!Value.empty() && std::string_view("=+-@\t\r").find(Value[0]) != std::string_view::npos)
        Value.insert(Value.begin(), '\'');
    if (Value.find_first_of(",\"\r\n") == std::string::npos) return Value;
    std::string Quoted = "\"";
    for (const char c : Value) Quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return Quoted += '"';
}

std::string JsonString(const std::string& Value) {
    std::string Out = "\"";
    for (const char c : Value) {
        switch (c) {
            case '"': Out += "\\\""; break;
            case '\\': Out += "\\\\"; break;
            case '\n': Out += "\\n"; break;
            case '\r': Out += "\\r"; break;
            case '\t': Out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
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

}  // namespace

std::string RequestTableCsv(const std::vector<NamedRequest>& Requests) {
    std::string Out = "file";
    for (const char* Name : RequestFieldNames) (Out += ',') += Name;
    Out += "\r\n";
    for (const auto& r : Requests) {
        Out += CsvField(Utf8Name(r.File));
        for (const auto& Value : r.Record.Fields) (Out += ',') += CsvField(Utf8Value(Value));
        Out += "\r\n";
    }
    return Out;
}

std::string RequestTableJson(const std::vector<NamedRequest>& Requests) {
    std::string Out = "[";
    for (std::size_t i = 0; i < Requests.size(); ++i) {
        Out += i ? ",\n  {" : "\n  {";
        Out += "\"file\": " + JsonString(Utf8Name(Requests[i].File));
        for (std::size_t f = 0; f < RequestFieldCount; ++f)
            Out += std::string(", \"") + RequestFieldNames[f] + "\": " +
                   JsonString(Utf8Value(Requests[i].Record.Fields[f]));
        Out += "}";
    }
    return Out += Requests.empty() ? "]\n" : "\n]\n";
}

}  // namespace qmxcrypt
