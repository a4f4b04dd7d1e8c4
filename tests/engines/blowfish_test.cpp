#include "engines/blowfish.h"

#include <gtest/gtest.h>

#include <memory>

#include "engines/algorithms.h"
#include "engines/exception.h"
#include "support/vectors.h"

using namespace qmxtest;

namespace {

std::string EncryptBlock(TDCP_blowfish& Cipher, const std::string& Block) {
    std::string Out(8, '\0');
    Cipher.EncryptECB(Block.data(), Out.data());
    return Out;
}

std::string KeyedEncrypt(const std::string& Key, const std::string& Block) {
    TDCP_blowfish Cipher;
    Cipher.Init(Key.data(), int32_t(Key.size() * 8), nullptr);
    return EncryptBlock(Cipher, Block);
}

}  // namespace

// The designer's vectors: the 8-byte key set and the variable key length set (1 to 24 bytes).
TEST(Blowfish, PublishedVectors) {
    TDCP_blowfish Cipher;
    for (const auto& v : LoadVectors("blowfish.vec")) {
        const std::string Key = FromHex(v.at("Key")), In = FromHex(v.at("In")), Out = FromHex(v.at("Out"));
        Cipher.Init(Key.data(), int32_t(Key.size() * 8), nullptr);
        std::string Block = In;
        Cipher.EncryptECB(Block.data(), Block.data());
        EXPECT_EQ(ToHex(Block), ToHex(Out)) << "key " << v.at("Key");
        Cipher.DecryptECB(Block.data(), Block.data());
        EXPECT_EQ(ToHex(Block), ToHex(In)) << "key " << v.at("Key");
    }
}

TEST(Blowfish, InitialTableCheckpoints) {
    EXPECT_EQ(blowfish::PBoxOrg[0], 0x243F6A88u);
    EXPECT_EQ(blowfish::PBoxOrg[1], 0x85A308D3u);
    EXPECT_EQ(blowfish::PBoxOrg[17], 0x8979FB1Bu);
    EXPECT_EQ(blowfish::SBoxOrg[0][0], 0xD1310BA6u);
    EXPECT_EQ(blowfish::SBoxOrg[1][0], 0x4B7A70E9u);
    EXPECT_EQ(blowfish::SBoxOrg[3][255], 0x3AC372E6u);
}

TEST(Blowfish, KeyIsACyclicByteStream) {
    const std::string Block = FromHex("0123456789ABCDEF");
    // A key and the same key written twice mix identically into the P-array.
    const std::string K5 = FromHex("F0E1D2C3B4");
    EXPECT_EQ(ToHex(KeyedEncrypt(K5, Block)), ToHex(KeyedEncrypt(K5 + K5, Block)));

    // The 20-byte key of InitStr and the 56-byte maximum are used up to their last byte.
    for (std::size_t n : {20u, 56u}) {
        std::string Key(n, '\x5A');
        const std::string Before = KeyedEncrypt(Key, Block);
        Key.back() = '\x5B';
        EXPECT_NE(ToHex(Before), ToHex(KeyedEncrypt(Key, Block))) << n << "-byte key";
    }
}

TEST(Blowfish, KeySizes) {
    const std::string Key(64, '\x11');
    TDCP_blowfish Cipher;
    for (int32_t Bits : {8, 160, 448}) {
        Cipher.Init(Key.data(), Bits, nullptr);
        EXPECT_TRUE(Cipher.Initialized()) << Bits;
    }
    for (int32_t Bits : {456, 0, -8, 100, 4}) {
        Cipher.Init(Key.data(), 128, nullptr);
        try {
            Cipher.Init(Key.data(), Bits, nullptr);
            ADD_FAILURE() << Bits << " bits accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), "Blowfish: Invalid key size - " + std::to_string(Bits));
        }
        // The old key was burnt before the size was checked.
        EXPECT_FALSE(Cipher.Initialized()) << Bits;
    }
}

TEST(Blowfish, IdentityWritesHaveNoEffect) {
    TDCP_blowfish Cipher;
    Cipher.SetAlgorithm("Other");
    Cipher.SetBlockSize(128);
    Cipher.SetMaxKeySize(64);
    EXPECT_EQ(Cipher.Algorithm(), "Blowfish");
    EXPECT_EQ(Cipher.BlockSize(), 64);
    EXPECT_EQ(Cipher.MaxKeySize(), 448);
    EXPECT_EQ(Cipher.ID(), 5);
    EXPECT_FALSE(Cipher.Initialized());
}

TEST(Blowfish, RegisteredFirstAndFoundInAnyCase) {
    TComponent Owner(nullptr);
    CreateAlgorithmComponents(Owner);
    const auto Ciphers = OwnedCiphers(Owner);
    ASSERT_FALSE(Ciphers.empty());
    EXPECT_EQ(Ciphers.front()->Name, "DCP_blowfish1");
    EXPECT_EQ(FindCipher(Owner, "bLOWFISH"), Ciphers.front());
    EXPECT_EQ(FindHash(Owner, "Blowfish"), nullptr);
}
