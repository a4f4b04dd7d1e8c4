// The shapes the machine data of a request must have.
#pragma once

#include <cctype>
#include <string>

namespace qmxtest {

// Four decimal numbers of 1 to 3 digits, each at most 255, joined by dots.
inline bool IsDottedQuad(const std::string& Text) {
    int Parts = 0, Digits = 0, Value = 0;
    for (std::size_t i = 0; i <= Text.size(); ++i) {
        if (i == Text.size() || Text[i] == '.') {
            if (Digits == 0 || Value > 255) return false;
            ++Parts;
            Digits = Value = 0;
        } else if (std::isdigit(static_cast<unsigned char>(Text[i])) && Digits < 3) {
            Value = Value * 10 + (Text[i] - '0');
            ++Digits;
        } else {
            return false;
        }
    }
    return Parts == 4;
}

// "{8-4-4-4-12}" hexadecimal digits, either case.
inline bool IsBracedGuid(const std::string& Text) {
    if (Text.size() != 38 || Text.front() != '{' || Text.back() != '}') return false;
    for (std::size_t i = 1; i < 37; ++i) {
        const bool Hyphen = i == 9 || i == 14 || i == 19 || i == 24;
        if (Hyphen ? Text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(Text[i]))) return false;
    }
    return true;
}

}  // namespace qmxtest
