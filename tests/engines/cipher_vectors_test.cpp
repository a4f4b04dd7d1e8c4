// Known answers and round trips for the block ciphers, one table row per cipher.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engines/cast128.h"
#include "engines/exception.h"
#include "engines/gost.h"
#include "engines/idea.h"
#include "support/vectors.h"

using namespace qmxtest;

namespace {

using CipherFactory = std::function<std::unique_ptr<TDCP_blockcipher>()>;

struct CipherRow {
    const char* Vectors;
    CipherFactory Make;
};

const CipherRow Ciphers[] = {
    {"cast128.vec", [] { return std::make_unique<TDCP_cast128>(); }},
    {"gost.vec", [] { return std::make_unique<TDCP_gost>(); }},
    {"idea.vec", [] { return std::make_unique<TDCP_idea>(); }},
};

std::string Bytes(std::size_t n, int seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = char(i * 37 + std::size_t(seed) * 101 + 11);
    return s;
}

uint8_t* U8(std::string& s) { return reinterpret_cast<uint8_t*>(s.data()); }

// ECB of one block, through a separate output buffer or in place.
std::string Ecb(TDCP_blockcipher& c, bool Encrypt, std::string Block, bool InPlace) {
    std::string out(Block.size(), '\0');
    uint8_t* dst = InPlace ? U8(Block) : U8(out);
    if (Encrypt)
        c.EncryptECB(Block.data(), dst);
    else
        c.DecryptECB(Block.data(), dst);
    return InPlace ? Block : out;
}

}  // namespace

TEST(CipherVectors, PublishedVectors) {
    for (const auto& row : Ciphers) {
        const auto vectors = LoadVectors(row.Vectors);
        ASSERT_FALSE(vectors.empty()) << row.Vectors;
        for (const auto& v : vectors) {
            SCOPED_TRACE(std::string(row.Vectors) + " key " + v.at("Key"));
            auto c = row.Make();
            const std::string key = FromHex(v.at("Key")), in = FromHex(v.at("In")),
                              out = FromHex(v.at("Out"));
            c->Init(key.data(), int32_t(key.size() * 8), nullptr);
            for (bool inPlace : {false, true}) {
                EXPECT_EQ(ToHex(Ecb(*c, true, in, inPlace)), v.at("Out"));
                EXPECT_EQ(ToHex(Ecb(*c, false, out, inPlace)), v.at("In"));
            }
        }
    }
}

TEST(CipherVectors, RoundTripsInPlaceAndApart) {
    for (const auto& row : Ciphers) {
        auto c = row.Make();
        const int32_t bs = c->BlockSize() / 8;
        for (int32_t bits : {8, 64, c->MaxKeySize()}) {
            SCOPED_TRACE(c->Algorithm() + " " + std::to_string(bits));
            const std::string key = Bytes(std::size_t(bits / 8), bits);
            c->Init(key.data(), bits, nullptr);
            for (int b = 0; b < 16; ++b) {
                const std::string x = Bytes(std::size_t(bs), b);
                const std::string y = Ecb(*c, true, x, false);
                EXPECT_NE(y, x);
                EXPECT_EQ(Ecb(*c, true, x, true), y);
                EXPECT_EQ(Ecb(*c, false, y, false), x);
                EXPECT_EQ(Ecb(*c, false, y, true), x);
            }
            // Many blocks in one call (an odd count) give what one block at a time gives.
            const std::string many = Bytes(std::size_t(7 * bs), 3);
            std::string oneByOne, bulk(many.size(), '\0');
            for (int b = 0; b < 7; ++b)
                oneByOne += Ecb(*c, true, many.substr(std::size_t(b * bs), std::size_t(bs)), false);
            c->EncryptECBBlocks(many.data(), bulk.data(), 7);
            EXPECT_EQ(bulk, oneByOne);
            c->DecryptECBBlocks(bulk.data(), bulk.data(), 7);
            EXPECT_EQ(bulk, many);

            // The chaining modes over whole blocks and a tail, in place, back to the plaintext.
            const std::string plain = Bytes(std::size_t(5 * bs + 3), 7);
            for (auto [enc, dec] :
                 {std::pair{&TDCP_blockcipher::EncryptCBC, &TDCP_blockcipher::DecryptCBC},
                  std::pair{&TDCP_blockcipher::EncryptCFB, &TDCP_blockcipher::DecryptCFB}}) {
                std::string work = plain;
                c->Reset();
                (c.get()->*enc)(work.data(), work.data(), int32_t(work.size()));
                EXPECT_NE(work, plain);
                c->Reset();
                (c.get()->*dec)(work.data(), work.data(), int32_t(work.size()));
                EXPECT_EQ(work, plain);
            }
        }
    }
}

TEST(CipherVectors, DerivedIvIsEncryptionOfOnes) {
    for (const auto& row : Ciphers) {
        auto c = row.Make();
        const std::string key = Bytes(16, 3);
        c->Init(key.data(), 128, nullptr);
        const std::string ones(std::size_t(c->BlockSize() / 8), '\xFF');
        const std::string expected = Ecb(*c, true, ones, false);
        EXPECT_EQ(ToHex(c->GetIV().data(), c->GetIV().size()), ToHex(expected)) << c->Algorithm();
        EXPECT_EQ(ToHex(c->GetLB().data(), c->GetLB().size()), ToHex(expected)) << c->Algorithm();
    }
}

// Short keys are zero-padded: a short key and its padded form give the same cipher, unless the
// length also chooses the round count (CAST-128 runs 12 rounds up to 80 bits, 16 above).
TEST(CipherVectors, ShortKeysAreZeroPadded) {
    const struct {
        CipherFactory Make;
        std::size_t ShortBytes, PaddedBytes;
        bool Same;
    } cases[] = {
        {[] { return std::make_unique<TDCP_gost>(); }, 20, 32, true},
        {[] { return std::make_unique<TDCP_gost>(); }, 1, 32, true},
        {[] { return std::make_unique<TDCP_idea>(); }, 1, 16, true},
        {[] { return std::make_unique<TDCP_idea>(); }, 10, 16, true},
        {[] { return std::make_unique<TDCP_cast128>(); }, 11, 16, true},
        {[] { return std::make_unique<TDCP_cast128>(); }, 10, 16, false},
        {[] { return std::make_unique<TDCP_cast128>(); }, 1, 16, false},
    };
    for (const auto& k : cases) {
        auto a = k.Make(), b = k.Make();
        SCOPED_TRACE(a->Algorithm() + " " + std::to_string(k.ShortBytes));
        const std::string key = Bytes(k.ShortBytes, 5);
        std::string padded = key + std::string(k.PaddedBytes - k.ShortBytes, '\0');
        a->Init(key.data(), int32_t(key.size() * 8), nullptr);
        b->Init(padded.data(), int32_t(padded.size() * 8), nullptr);
        const std::string x = Bytes(8, 9);
        EXPECT_EQ(Ecb(*a, true, x, false) == Ecb(*b, true, x, false), k.Same);
        EXPECT_EQ(ToHex(a->GetIV().data(), 8) == ToHex(b->GetIV().data(), 8), k.Same);
    }
}
