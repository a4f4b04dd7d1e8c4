#include "engines/haval.h"

#include <gtest/gtest.h>

#include "engines/exception.h"
#include "hash_digest.h"
#include "support/vectors.h"

using namespace qmxtest;

TEST(Haval, PublishedVectorsAtEveryLength) {
    TDCP_haval Hash;
    for (const auto& v : LoadVectors("haval.vec")) {
        Hash.SetHashSize(std::stoi(v.at("Bits")));
        EXPECT_EQ(DigestHex(Hash, MessageOf(v.at("Message"))), v.at("Digest"))
            << v.at("Bits") << " " << v.at("Message");
    }
}

TEST(Haval, PaddingBoundaries) {
    // 'a' repeated n times. The padding byte and the 10-byte trailer fit behind 117 bytes; from 118 on
    // they need a second block; 128 fills the first block exactly.
    const struct {
        std::size_t n;
        int32_t bits;
        const char* digest;
    } cases[] = {
        {117, 256, "5CCC1FCC4ACA9AB3A014732DBAFEE7ED7C0CF1028B4BBAFFE92A9D78E634EE02"},
        {118, 256, "34E1B82FDEA5BF0D5EEC513D8BC463D2EEAB36A2AF5F5183CC98B564E51431B0"},
        {119, 256, "E317FA1B993386E8E4C38F6A9A3BB4AE1F903D00DF13D16A86F13FBB68A11A28"},
        {128, 256, "93390552A2D23DF530A5918C95D095E3914CF476CD1D95BEDE099C7674B31EFE"},
        {117, 128, "8843B4B1638A357F45AF6A5FEF9AE694"},
        {118, 160, "7E02E58C80C983C143DF0FA048DDE7BFB64DB9A9"},
        {119, 192, "E3FBB513C443DCFEA0CAD1C4B624104A2F5560582FBBD36D"},
        {128, 224, "8D80627658498AD9CD535EEE5F667C54EDCFB9FA71E753FF011F7887"},
    };
    TDCP_haval Hash;
    for (const auto& c : cases) {
        Hash.SetHashSize(c.bits);
        EXPECT_EQ(DigestHex(Hash, std::string(c.n, 'a')), c.digest) << c.n << " " << c.bits;
    }
}

TEST(Haval, SetHashSizeRoundsUpToAnAllowedSize) {
    const struct {
        int32_t asked, got;
    } cases[] = {{100, 128}, {128, 128}, {129, 160},  {161, 192}, {192, 192},
                 {200, 224}, {225, 256}, {1000, 256}, {0, 128},   {-5, 128}};
    for (const auto& c : cases) {
        TDCP_haval Hash;
        Hash.SetHashSize(c.asked);
        EXPECT_EQ(Hash.HashSize(), c.got) << c.asked;
    }
}

TEST(Haval, SizeSetBetweenInitAndFinalAppliesToThatFinal) {
    TDCP_haval Hash;
    Hash.Init();
    Hash.UpdateStr("abc");
    Hash.SetHashSize(160);
    EXPECT_EQ(FinalHex(Hash), "AE646B04845E3351F00C5161D138940E1FA0C11C");
    EXPECT_EQ(Hash.HashSize(), 160);  // Final burns the state, not the size
}

TEST(Haval, Identity) {
    TDCP_haval Hash;
    EXPECT_EQ(Hash.Algorithm(), "Haval");
    EXPECT_EQ(Hash.ID(), 14);
    EXPECT_EQ(Hash.HashSize(), 256);
}
