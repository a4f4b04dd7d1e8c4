/*
 * Checks that lists of strings encrypted line by line to Base64 text under a passphrase come back
 * intact. The fixture's helpers take the list by value, let it be converted in place and return
 * it, so the caller's lines stay available for comparison. The cases also pin the cipher register,
 * which carries over from line to line within one call, and the state left behind by a malformed
 * line.
 */
#include "workbench/string_crypt.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/exception.h"
#include "engines/base64.h"
#include "engines/blowfish.h"

using namespace qmx;
using namespace qmx::workbench;

using Lines = std::vector<std::string>;

namespace {

class StringCrypt : public ::testing::Test {
protected:
    Lines Encrypt(Lines L, const std::string& Passphrase = "Pa55word") {
        EncryptStrings(Cipher, Passphrase, L);
        EXPECT_FALSE(Cipher.Initialized()) << "the cipher must be burnt at the end";
        return L;
    }
    Lines Decrypt(Lines L, const std::string& Passphrase = "Pa55word") {
        DecryptStrings(Cipher, Passphrase, L);
        EXPECT_FALSE(Cipher.Initialized()) << "the cipher must be burnt at the end";
        return L;
    }

    TDCP_blowfish Cipher;
};

}  // namespace

TEST_F(StringCrypt, RoundTripOfAnyBytesAndLengths) {
    const Lines Plain{"Nome: Scuola Media", "", std::string("\0\x01\xFF\xE9", 4), std::string(5000, 'L'),
                      "x"};
    const Lines Text = Encrypt(Plain);
    ASSERT_EQ(Text.size(), Plain.size());
    // 5000 bytes are 1666 groups of three and one of two, so 1667 groups of four characters, 6668
    // in all.
    EXPECT_EQ(Text[3].size(), 6668u) << "a line beyond 4096 bytes is encrypted whole";
    EXPECT_EQ(Decrypt(Text), Plain);
    EXPECT_NE(Decrypt(Text, "Pa55wore"), Plain) << "a wrong passphrase just gives other bytes";

    // An empty passphrase is a passphrase like any other.
    EXPECT_EQ(Decrypt(Encrypt(Plain, ""), ""), Plain);
}

TEST_F(StringCrypt, Base64LengthFollowsTheLineLength) {
    const struct { const char *Line, *Padding; } Cases[] = {{"a", "=="}, {"bc", "="}, {"def", ""}};
    for (const auto& c : Cases) {
        const std::string Text = Encrypt({c.Line})[0];
        EXPECT_EQ(Text.size(), 4u) << c.Line;
        // With no '=' in the text, find gives npos; clamping it to the size makes substr return an
        // empty string instead of throwing out_of_range.
        EXPECT_EQ(Text.substr(std::min(Text.find('='), Text.size())), c.Padding) << c.Line;
    }
    EXPECT_EQ(Encrypt({""}), Lines{""});
}

TEST_F(StringCrypt, RegisterRunsOnAcrossLinesButNotAcrossCalls) {
    const Lines Once = Encrypt({"same line", "same line"});
    EXPECT_NE(Once[0], Once[1]) << "the second line starts from the first line's register";
    EXPECT_EQ(Encrypt({"same line", "same line"}), Once) << "the IV depends on the key alone";

    // An empty line leaves no cipher bytes and does not move the register.
    const Lines WithEmpty = Encrypt({"", "same line", "", "same line"});
    EXPECT_EQ(WithEmpty, (Lines{"", Once[0], "", Once[1]}));

    // Lines carry one stream: cut differently, the same bytes in order give the same cipher bytes.
    EXPECT_EQ(B64Decode(Once[0]) + B64Decode(Once[1]), B64Decode(Encrypt({"same linesame line"})[0]));
}

TEST_F(StringCrypt, DecryptingFromTheMiddleSpoilsOnlyTheFirstEightBytes) {
    const Lines Plain{"first request line", "second request line", "third request line",
                      "fourth request line"};
    const Lines Text = Encrypt(Plain);
    // The register starts here from the IV, not from the cipher bytes of the line before. After
    // eight cipher bytes it holds what it held in the full run, so the rest decrypts correctly.
    const Lines Half = Decrypt({Text[2], Text[3]});
    EXPECT_NE(Half[0].substr(0, 8), Plain[2].substr(0, 8));
    EXPECT_EQ(Half[0].substr(8), Plain[2].substr(8));
    EXPECT_EQ(Half[1], Plain[3]);
}

TEST_F(StringCrypt, NoLinesLeavesNothingButABurntCipher) {
    EXPECT_EQ(Encrypt({}), Lines{});
    EXPECT_EQ(Decrypt({}), Lines{});
}

TEST_F(StringCrypt, BadLineStopsDecryptionWhereItStands) {
    const Lines Text = Encrypt({"one", "two", "three"});
    Lines Work{Text[0], "abc", Text[2]};
    try {
        DecryptStrings(Cipher, "Pa55word", Work);
        FAIL() << "a line of 3 characters must be refused";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Base64: Incorrect string format");
    }
    // Lines are replaced one at a time: at the throw the first is already plain, the bad one is as
    // given and the third is still encrypted.
    EXPECT_EQ(Work, (Lines{"one", "abc", Text[2]}));
    // The key is not left behind on the way out by the exception.
    EXPECT_FALSE(Cipher.Initialized());
}
