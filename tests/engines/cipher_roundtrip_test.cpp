// Round trips, bulk ECB, chaining modes and the derived IV of every block cipher.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engines/blowfish.h"
#include "engines/cast128.h"
#include "engines/exception.h"
#include "engines/gost.h"
#include "engines/idea.h"
#include "engines/misty1.h"
#include "engines/rijndael.h"
#include "engines/twofish.h"
#include "support/vectors.h"

using namespace qmxtest;

namespace {

using CipherFactory = std::function<std::unique_ptr<TDCP_blockcipher>()>;

// The table holds factories, not objects, so each test makes and keys its own cipher. The tests
// take block and key sizes from the object, so a new entry is covered at once, provided it accepts
// 8, 64 and 128 bit keys.
const CipherFactory Ciphers[] = {
    [] { return std::make_unique<TDCP_blowfish>(); }, [] { return std::make_unique<TDCP_cast128>(); },
    [] { return std::make_unique<TDCP_gost>(); },     [] { return std::make_unique<TDCP_idea>(); },
    [] { return std::make_unique<TDCP_misty1>(); },   [] { return std::make_unique<TDCP_rijndael>(); },
    [] { return std::make_unique<TDCP_twofish>(); },
};

// Repeatable filler: byte i is the low 8 bits of i * 37 + seed * 101 + 11, so seed 0 starts 11,
// 48, 85. As 37 is odd, no value recurs within 256 bytes, and swapped or repeated blocks show up.
std::string Bytes(std::size_t n, int seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = char(i * 37 + std::size_t(seed) * 101 + 11);
    return s;
}

uint8_t* U8(std::string& s) { return reinterpret_cast<uint8_t*>(s.data()); }

// ECB of one block, through a separate output buffer or in place.
std::string Ecb(TDCP_blockcipher& c, bool Encrypt, std::string Block, bool InPlace) {
    std::string out(Block.size(), '\0');
    // Block is a by-value copy, so the in-place run overwrites only this local string and the
    // caller can reuse its input.
    uint8_t* dst = InPlace ? U8(Block) : U8(out);
    if (Encrypt)
        c.EncryptECB(Block.data(), dst);
    else
        c.DecryptECB(Block.data(), dst);
    return InPlace ? Block : out;
}

}  // namespace

TEST(CipherRoundTrip, RoundTripsInPlaceAndApart) {
    for (const auto& make : Ciphers) {
        auto c = make();
        const int32_t bs = c->BlockSize() / 8;
        // The seed is the bit count too, so the three sizes get unrelated keys and not prefixes of
        // one key.
        for (int32_t bits : {8, 64, c->MaxKeySize()}) {
            SCOPED_TRACE(c->Algorithm() + " " + std::to_string(bits));
            const std::string key = Bytes(std::size_t(bits / 8), bits);
            c->Init(key.data(), bits, nullptr);
            for (int b = 0; b < 16; ++b) {
                const std::string x = Bytes(std::size_t(bs), b);
                const std::string y = Ecb(*c, true, x, false);
                // Without this check a cipher that merely copied its input would pass each round
                // trip below.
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
            // Decrypting over its own input also covers the in-place bulk path.
            c->DecryptECBBlocks(bulk.data(), bulk.data(), 7);
            EXPECT_EQ(bulk, many);

            // The chaining modes over whole blocks and a tail, in place, back to the plaintext.
            const std::string plain = Bytes(std::size_t(5 * bs + 3), 7);
            // Pairs of member pointers let one body drive both modes. The plaintext is 5 blocks
            // and 3 bytes, 43 bytes for an 8-byte block, so both whole blocks and a tail are met.
            for (auto [enc, dec] :
                 {std::pair{&TDCP_blockcipher::EncryptCBC, &TDCP_blockcipher::DecryptCBC},
                  std::pair{&TDCP_blockcipher::EncryptCFB, &TDCP_blockcipher::DecryptCFB}}) {
                std::string work = plain;
                c->Reset();
                (c.get()->*enc)(work.data(), work.data(), int32_t(work.size()));
                EXPECT_NE(work, plain);
                // Encryption has moved the chaining block on; decryption must start from the IV
                // again or the text would not come back.
                c->Reset();
                (c.get()->*dec)(work.data(), work.data(), int32_t(work.size()));
                EXPECT_EQ(work, plain);
            }
        }
    }
}

TEST(CipherRoundTrip, DerivedIvIsEncryptionOfOnes) {
    for (const auto& make : Ciphers) {
        auto c = make();
        const std::string key = Bytes(16, 3);
        // The null IV argument is what asks for a derived IV; a given block would be used instead.
        c->Init(key.data(), 128, nullptr);
        const std::string ones(std::size_t(c->BlockSize() / 8), '\xFF');
        const std::string expected = Ecb(*c, true, ones, false);
        EXPECT_EQ(ToHex(c->GetIV().data(), c->GetIV().size()), ToHex(expected)) << c->Algorithm();
        // The chaining block starts as a copy of the IV, and the ECB call above must not have
        // moved it.
        EXPECT_EQ(ToHex(c->GetLB().data(), c->GetLB().size()), ToHex(expected)) << c->Algorithm();
    }
}
