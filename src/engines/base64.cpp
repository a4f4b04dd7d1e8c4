/*
 * Converts between bytes and Base64 text in groups of three bytes and four characters. Encoding
 * treats missing bytes of the last group as zero, then overwrites the surplus characters with "=";
 * decoding maps each character to six bits and stops early at padding in the last group.
 */
#include "engines/base64.h"

#include <cstdint>

#include "base/exception.h"

using namespace qmx;

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

uint8_t ValueOf(char ch) {
    if (ch >= 'A' && ch <= 'Z') return uint8_t(ch - 'A');
    if (ch >= 'a' && ch <= 'z') return uint8_t(ch - 'a' + 26);
    if (ch >= '0' && ch <= '9') return uint8_t(ch - '0' + 52);
    if (ch == '+') return 62;
    return 63;  // "/" and everything else, "=" included
}

}  // namespace

std::string B64Encode(const std::string& S) {
    const std::size_t n = S.size();
    std::string Out;
    Out.reserve((n + 2) / 3 * 4);
    for (std::size_t i = 0; i < n; i += 3) {
        const uint8_t b0 = uint8_t(S[i]);
        const uint8_t b1 = i + 1 < n ? uint8_t(S[i + 1]) : 0;
        const uint8_t b2 = i + 2 < n ? uint8_t(S[i + 2]) : 0;
        Out.push_back(Alphabet[b0 >> 2]);
        Out.push_back(Alphabet[((b0 & 3) << 4) | (b1 >> 4)]);
        Out.push_back(Alphabet[((b1 & 15) << 2) | (b2 >> 6)]);
        Out.push_back(Alphabet[b2 & 63]);
    }
    // One byte over: "A" (0x41) gives the indices 16, 16, 0, 0, so "QQAA" becomes "QQ==".
    if (n % 3 == 1) Out.replace(Out.size() - 2, 2, "==");
    if (n % 3 == 2) Out.back() = '=';
    return Out;
}

std::string B64Decode(const std::string& S) {
    if (S.size() % 4 != 0) throw Exception("Base64: Incorrect string format");
    std::string Out;
    if (S.empty()) return Out;
    Out.reserve(S.size() / 4 * 3);
    for (std::size_t i = 0; i < S.size(); i += 4) {
        const uint8_t a = ValueOf(S[i]), b = ValueOf(S[i + 1]), c = ValueOf(S[i + 2]), d = ValueOf(S[i + 3]);
        const bool Last = i + 4 == S.size();
        Out.push_back(char(uint8_t((a << 2) | (b >> 4))));
        // Padding counts only in the last group; the fourth place is not looked at after "=" in the third.
        if (Last && S[i + 2] == '=') break;
        // The cast drops the bits of b already used in the byte before: "QUI=" has b = 20 and c =
        // 8, giving 322, kept as 0x42.
        Out.push_back(char(uint8_t((b << 4) | (c >> 2))));
        if (Last && S[i + 3] == '=') break;
        Out.push_back(char(uint8_t((c << 6) | d)));
    }
    return Out;
}
