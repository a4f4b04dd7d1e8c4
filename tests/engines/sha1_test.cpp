/*
 * Checks the SHA-1 engine against published digests, at the lengths where padding spills into a
 * second block, with split input, and for its fixed identity and error state. Sha1Hex does one
 * complete Init, UpdateStr and Final run on a fresh object; the split test drives Update itself
 * and compares with that result.
 */
#include <gtest/gtest.h>

#include "engines/exception.h"
#include "engines/sha1.h"
#include "support/vectors.h"

using namespace qmxtest;

namespace {

std::string Sha1Hex(const std::string& Message) {
    TDCP_sha1 Hash(nullptr);
    Hash.Init();
    Hash.UpdateStr(Message);
    uint8_t Digest[20];
    Hash.Final(Digest);
    return ToHex(Digest, 20);
}

}  // namespace

TEST(Sha1, PublishedVectors) {
    for (const auto& v : LoadVectors("sha1.vec"))
        EXPECT_EQ(Sha1Hex(MessageOf(v.at("Message"))), v.at("Digest")) << v.at("Message");
}

TEST(Sha1, PaddingBoundaries) {
    // Lengths around the 56-byte padding limit and the 64-byte block; digests of 'a' repeated n times.
    const struct {
        std::size_t n;
        const char* digest;
    } cases[] = {
        {55, "C1C8BBDC22796E28C0E15163D20899B65621D65A"},
        {56, "C2DB330F6083854C99D4B5BFB6E8F29F201BE699"},
        {63, "03F09F5B158A7A8CDAD920BDDC29B81C18A551F5"},
        {64, "0098BA824B5C16427BD7A1122A5A442A25EC644D"},
    };
    // 55 bytes still leave room for the padding byte and the 8-byte length in one block (55 + 1 +
    // 8 = 64); from 56 on a second block is needed.
    for (const auto& c : cases) EXPECT_EQ(Sha1Hex(std::string(c.n, 'a')), c.digest) << c.n;
}

TEST(Sha1, SplitUpdatesMatchOneUpdate) {
    std::string Message;
    for (int i = 0; i < 300; ++i) Message.push_back(char(i * 7));
    TDCP_sha1 Hash(nullptr);
    Hash.Init();
    // 1 + 63 fills a block exactly, 64 is a whole block, and 172 is two blocks with 44 bytes left
    // over for Final.
    const std::size_t parts[] = {1, 63, 64, 172};
    std::size_t at = 0;
    for (std::size_t n : parts) {
        Hash.Update(Message.data() + at, int32_t(n));
        at += n;
    }
    uint8_t Digest[20];
    Hash.Final(Digest);
    EXPECT_EQ(ToHex(Digest, 20), Sha1Hex(Message));
}

TEST(Sha1, IdentityAndNotInitialized) {
    TDCP_sha1 Hash(nullptr);
    EXPECT_EQ(Hash.Algorithm(), "SHA1");
    EXPECT_EQ(Hash.ID(), 2);
    // Size and name are fixed, so both setters must have no effect.
    Hash.SetHashSize(128);
    Hash.SetAlgorithm("other");
    EXPECT_EQ(Hash.HashSize(), 160);
    EXPECT_EQ(Hash.Algorithm(), "SHA1");

    uint8_t Digest[20];
    Hash.Init();
    Hash.Final(Digest);
    try {
        // The first Final ended the run; without a new Init, a further Final or Update raises.
        Hash.Final(Digest);
        FAIL() << "second Final must raise";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "SHA1: Not initialized");
    }
    EXPECT_THROW(Hash.Update(Digest, 1), Exception);
}
