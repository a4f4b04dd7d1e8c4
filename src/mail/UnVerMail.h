// Syntax check of a typed e-mail address, with failure codes, their messages and a simple corrector.
// Addresses are byte strings; positions are 1-based and counted in the whole address.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qmx {

// A set of byte values held as 256 bits: value c is bit (c mod 8) of byte (c div 8).
class TEmailCharSet {
public:
    constexpr explicit TEmailCharSet(std::string_view Members) {
        for (const char c : Members) {
            const auto b = static_cast<unsigned char>(c);
            fBits[b >> 3] = static_cast<uint8_t>(fBits[b >> 3] | (1u << (b & 7)));
        }
    }
    constexpr bool Contains(char c) const {
        const auto b = static_cast<unsigned char>(c);
        return ((fBits[b >> 3] >> (b & 7)) & 1u) != 0;
    }
    constexpr const std::array<uint8_t, 32>& Bytes() const { return fBits; }

private:
    std::array<uint8_t, 32> fBits{};
};

}  // namespace qmx

// The only characters an address may hold, wherever they stand; no byte from 128 up is among them.
inline constexpr qmx::TEmailCharSet AllowedEmailChars{
    "$%'+-./0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz"};

// Messages indexed by failure code 0 to 10; the texts are shown to users as they stand.
inline constexpr std::array<std::string_view, 11> ErrorDescriptions{
    "Unknown error occured!",  "Missing @ symbol!",    "Data to small!",
    "User name to long!",      "Domain name to long!", "Invalid character!",
    "Missing user name!",      "Missing domain name!", "Missing domain portion (.com,.net,etc)",
    "Invalid general domain!", "To many @ symbols!",
};

// True when Email is well formed. Otherwise writes FailCode (1 to 10) and, for codes 5 and 10 only,
// FailPosition; on success neither is touched. The check allocates nothing and cannot break down,
// so the breakdown code -1 is never written.
bool ValidateEmailAddress(const std::string& Email, int32_t& FailCode, int32_t& FailPosition);

// The message of a failure code, or "Invalid error code!" outside 0 to 10.
std::string ValidationErrorString(int32_t Code);

// Tries at most MaxCorrections fixed edits on a copy of Email, kept in Suggestion (always written).
// True when the suggestion as it stands passed the validator; the last edit is not validated again.
bool CorrectEmailAddress(const std::string& Email, std::string& Suggestion, int32_t MaxCorrections);
