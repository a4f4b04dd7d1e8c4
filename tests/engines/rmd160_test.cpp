#include "engines/rmd160.h"

#include <gtest/gtest.h>

#include "engines/exception.h"
#include "hash_digest.h"
#include "support/vectors.h"

using namespace qmxtest;

TEST(Rmd160, PublishedVectors) {
    TDCP_rmd160 Hash;
    for (const auto& v : LoadVectors("rmd160.vec"))
        EXPECT_EQ(DigestHex(Hash, MessageOf(v.at("Message"))), v.at("Digest")) << v.at("Message");
}

TEST(Rmd160, PaddingBoundaries) {
    // 'a' repeated n times: one or two final blocks around the 56-byte length field and the 64-byte
    // block; 119 ends one byte short of the padding limit of the second block.
    const struct {
        std::size_t n;
        const char* digest;
    } cases[] = {
        {55, "0D8A8C9063A48576A7C97E9F95253A6E53FF6765"},  {56, "E72334B46C83CC70BEF979E15453706C95B888BE"},
        {63, "E640041293FE663B9BF3F8C21FFECAC03819E6B2"},  {64, "9DFB7D374AD924F3F88DE96291C33E9ABED53E32"},
        {119, "23E398FF2BAC815AA1BBB57CA2A669C841872919"},
    };
    TDCP_rmd160 Hash;
    for (const auto& c : cases) EXPECT_EQ(DigestHex(Hash, std::string(c.n, 'a')), c.digest) << c.n;
}

TEST(Rmd160, Identity) {
    TDCP_rmd160 Hash;
    EXPECT_EQ(Hash.Algorithm(), "RipeMD-160");
    EXPECT_EQ(Hash.ID(), 10);
    Hash.SetHashSize(256);
    EXPECT_EQ(Hash.HashSize(), 160);
}
