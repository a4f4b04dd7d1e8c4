#include "UnVerMail.h"  // the module's own name must reach callers as well as "mail/UnVerMail.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "mail/UnVerMail.h"

namespace {

// Values the caller leaves in the out-parameters; a rule that may not write one must leave it.
constexpr int32_t CallerCode = 77;
constexpr int32_t CallerPosition = 99;
constexpr int32_t ValidCode = 0;
constexpr int32_t NoPosition = CallerPosition;

struct ValidationCase {
    std::string Email;
    int32_t Code;      // ValidCode when the address passes
    int32_t Position;  // NoPosition where the code carries none
};

std::string Repeat(std::size_t n, char c) { return std::string(n, c); }

void ExpectValidation(const ValidationCase& c) {
    int32_t Code = CallerCode, Position = CallerPosition;
    const bool Valid = ValidateEmailAddress(c.Email, Code, Position);
    EXPECT_EQ(Valid, c.Code == ValidCode) << c.Email;
    EXPECT_EQ(Code, c.Code == ValidCode ? CallerCode : c.Code) << c.Email;
    EXPECT_EQ(Position, c.Position) << c.Email;
}

}  // namespace

TEST(UnVerMail, AllowedCharsMatchTheirByteImage) {
    // Byte value c is bit (c mod 8) of byte (c div 8).
    const std::array<uint8_t, 32> Expected = {0x00, 0x00, 0x00, 0x00, 0xB0, 0xE8, 0xFF, 0x03,
                                              0xFF, 0xFF, 0xFF, 0x87, 0xFE, 0xFF, 0xFF, 0x07};
    EXPECT_EQ(AllowedEmailChars.Bytes(), Expected);
}

TEST(UnVerMail, RulesInTheirOrder) {
    const std::string Domain256 = Repeat(252, 'd') + ".qqq";
    const std::string Domain257 = Repeat(253, 'd') + ".qqq";
    const ValidationCase Cases[] = {
        // presence of the parts, and the "@" rule before the character rule
        {"", 2, NoPosition},
        {"abc", 1, NoPosition},
        {"a b", 1, NoPosition},
        {"ab\xE8", 1, NoPosition},
        {"@cd.qqq", 6, NoPosition},
        {"ab@", 7, NoPosition},
        // the character rule runs over the whole address before the parts are looked at
        {"a b@cd.qqq", 5, 2},
        {"!@", 5, 1},
        {".a!b@cd.qqq", 5, 3},
        {"ab@cd@e!.qqq", 5, 8},
        {std::string("a\0b@cd.qqq", 10), 5, 2},
        // lengths: the domain limit is tested first
        {Repeat(64, 'u') + "@cd.qqq", ValidCode, NoPosition},
        {Repeat(65, 'u') + "@cd.qqq", 3, NoPosition},
        {"ab@" + Domain256, ValidCode, NoPosition},
        {"ab@" + Domain257, 4, NoPosition},
        {Repeat(65, 'u') + "@" + Domain257, 4, NoPosition},
        // dots in the user part
        {".ab@cd.qqq", 5, 1},
        {"ab.@cd.qqq", 5, 3},
        {"a..b@cd.qqq", 5, 2},
        {"a.b..c..d@cd.qqq", 5, 4},
        {"a.b.c@cd.qqq", ValidCode, NoPosition},
        // dots in the domain part, positions counted in the whole address
        {"ab@.cd.qqq", 5, 4},
        {"ab@cd.qqq.", 5, 10},
        {"ab@cd..qqq", 5, 6},
        {"abc@cd.ef..qqq", 5, 10},
        // hyphens at the edges of the labels that a dot closes, never of the top-level label
        {"ab@-cd.qqq", 5, 4},
        {"ab@cd-.qqq", 5, 6},
        {"ab@-.qqq", 5, 4},
        {"ab@cd.-ef.qqq", 5, 7},
        {"ab@cd.ef-.qqq", 5, 9},
        {"ab@cd.-qqq", ValidCode, NoPosition},
        {"ab@cd.qqq-", ValidCode, NoPosition},
        {"ab@c-d.q-q", ValidCode, NoPosition},
        // a later "@" belongs to the domain part and is met by the scan in its turn
        {"ab@cd@ef.qqq", 10, 6},
        {"ab@cd@ef", 10, 6},
        {"a@@b.cc", 10, 3},
        {"ab@cd.q@q", 10, 8},
        {"ab@c@d..e", 10, 5},
        {"ab@-c.d@ef", 5, 4},
        // dot count and top-level label
        {"ab@cdqqq", 8, NoPosition},
        {"ab@cd.q", 9, NoPosition},
        {"ab@c.d.q", 9, NoPosition},
        {"ab@cd.qq", ValidCode, NoPosition},
        // the allowed set, capitals included, in both parts
        {"ab@cd.qqq", ValidCode, NoPosition},
        {"AB@CD.QQQ", ValidCode, NoPosition},
        {"o'b+x/$y%@cd.qqq", ValidCode, NoPosition},
        {"ab@c_d.qqq", ValidCode, NoPosition},
        {"0-9_Z@a$b%c'd+e/f.g.2b", ValidCode, NoPosition},
    };
    for (const auto& c : Cases) ExpectValidation(c);
}

TEST(UnVerMail, RefusedBytesAnywhere) {
    // Every byte from 128 up, the control characters and the printable ones left out of the set.
    std::string Refused = " !\"#&()*,:;<=>?[\\]^`{|}~\x7f";
    for (int c = 0; c < 32; ++c) Refused += static_cast<char>(c);
    for (int c = 128; c < 256; ++c) Refused += static_cast<char>(c);
    for (const char c : Refused) {
        const std::string Bad(1, c);
        ExpectValidation({"a" + Bad + "b@cd.qqq", 5, 2});
        ExpectValidation({"ab@cd.qq" + Bad, 5, 9});
    }
}

TEST(UnVerMail, ErrorStrings) {
    const std::pair<int32_t, const char*> Cases[] = {
        {0, "Unknown error occured!"},
        {1, "Missing @ symbol!"},
        {2, "Data to small!"},
        {3, "User name to long!"},
        {4, "Domain name to long!"},
        {5, "Invalid character!"},
        {6, "Missing user name!"},
        {7, "Missing domain name!"},
        {8, "Missing domain portion (.com,.net,etc)"},
        {9, "Invalid general domain!"},
        {10, "To many @ symbols!"},
        {-1, "Invalid error code!"},
        {11, "Invalid error code!"},
        {INT32_MIN, "Invalid error code!"},
        {INT32_MAX, "Invalid error code!"},
    };
    for (const auto& [Code, Text] : Cases) EXPECT_EQ(ValidationErrorString(Code), Text) << Code;
}

TEST(UnVerMail, Corrections) {
    const struct {
        std::string Email;
        int32_t Limit;
        bool Result;
        std::string Suggestion;
    } Cases[] = {
        // no attempt at all, even for a valid address
        {"ab@cd.qqq", 0, false, "ab@cd.qqq"},
        {"ab@cd.qqq", -3, false, "ab@cd.qqq"},
        {"ab@cd.qqq", 1, true, "ab@cd.qqq"},
        // the last "2" becomes the "@"; the last edit stays without a check
        {"ab2cd.qqq", 2, true, "ab@cd.qqq"},
        {"ab2cd.qqq", 1, false, "ab@cd.qqq"},
        {"a2b2cd.qqq", 2, true, "a2b@cd.qqq"},
        {"abcd.qqq", 5, false, "abcd.qqq"},
        // the character at fault is deleted
        {"a b@cd.qqq", 2, true, "ab@cd.qqq"},
        {"ab\xE8@cd.qqq", 2, true, "ab@cd.qqq"},
        {"ab@-cd.qqq", 2, true, "ab@cd.qqq"},
        {"a..b@cd.qqq", 2, true, "a.b@cd.qqq"},
        // a dot in front of the last three characters
        {"ab@cdqqq", 2, true, "ab@cd.qqq"},
        {"ab@cd", 1, false, "ab.@cd"},
        // one edit of each kind in turn
        {"a b2cdqqq", 4, true, "ab@cd.qqq"},
        {"a b2cdqqq", 3, false, "ab@cd.qqq"},
        // failures without an edit end the work
        {"", 3, false, ""},
        {"@cd.qqq", 3, false, "@cd.qqq"},
        {"ab@cd.q", 3, false, "ab@cd.q"},
        {"ab@cd@ef.qqq", 3, false, "ab@cd@ef.qqq"},
        {Repeat(65, 'u') + "@cd.qqq", 3, false, Repeat(65, 'u') + "@cd.qqq"},
        // the dot put in front of position 1, deleted, put back: the attempts go round
        {"a@b", 3, false, ".a@b"},
        {"a@b", 4, false, "a@b"},
        {"a@b", INT32_MAX, false, ".a@b"},
        {"a@b", INT32_MAX - 1, false, "a@b"},
        {"a!b@cd", INT32_MAX, false, "ab@cd"},
        {"a!b@cd", INT32_MAX - 1, false, "ab.@cd"},
    };
    for (const auto& c : Cases) {
        std::string Suggestion = "left over";
        EXPECT_EQ(CorrectEmailAddress(c.Email, Suggestion, c.Limit), c.Result) << c.Email << " " << c.Limit;
        EXPECT_EQ(Suggestion, c.Suggestion) << c.Email << " " << c.Limit;
    }
}
