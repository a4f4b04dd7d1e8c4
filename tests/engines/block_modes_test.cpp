// The chaining modes around Rijndael, Twofish and MISTY1: published AES mode vectors, the tail and
// streaming rules of CBC and CFB-8 on 8- and 16-byte blocks, the IV rule and in-place work.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

#include "engines/misty1.h"
#include "engines/rijndael.h"
#include "engines/twofish.h"
#include "support/vectors.h"

using namespace qmxtest;

namespace {

// Enciphers one block on its own. The tests build their expected values from it between mode
// calls, which works because ECB leaves the chaining register where it was.
std::string Ecb(TDCP_blockcipher& c, const std::string& Block) {
    std::string out(Block.size(), '\0');
    c.EncryptECB(Block.data(), out.data());
    return out;
}

// The length is passed separately so that a short tail can be masked with the front of a full
// block.
std::string Xor(const std::string& a, const std::string& b, std::size_t n) {
    std::string out(n, '\0');
    XorBlock(a.data(), b.data(), out.data(), int32_t(n));
    return out;
}

TEST(RijndaelModes, PublishedVectors) {
    for (const auto& v : LoadVectors("rijndael_modes.vec")) {
        SCOPED_TRACE(v.at("Mode") + " " + v.at("Key"));
        const std::string key = FromHex(v.at("Key")), iv = FromHex(v.at("IV"));
        const std::string plain = FromHex(v.at("Plain"));
        const bool cbc = v.at("Mode") == "CBC";
        TDCP_rijndael c;
        // Init takes the key length in bits, hence the factor of 8.
        c.Init(key.data(), int32_t(key.size() * 8), iv.data());
        std::string data = plain;
        const auto n = int32_t(data.size());
        cbc ? c.EncryptCBC(data.data(), data.data(), n) : c.EncryptCFB(data.data(), data.data(), n);
        EXPECT_EQ(ToHex(data), v.at("Cipher"));
        // Encryption has moved the register on, so it must go back to the IV before the same
        // stream can be decrypted.
        c.Reset();
        cbc ? c.DecryptCBC(data.data(), data.data(), n) : c.DecryptCFB(data.data(), data.data(), n);
        EXPECT_EQ(ToHex(data), ToHex(plain));
    }
}

// One parameter of the suite: a printable name for the test and a factory, so that every test
// starts with a cipher object of its own.
struct CipherCase {
    const char* Name;
    std::function<std::unique_ptr<TDCP_blockcipher>()> Make;
};

const CipherCase Ciphers[] = {
    {"Rijndael", [] { return std::make_unique<TDCP_rijndael>(); }},
    {"Twofish", [] { return std::make_unique<TDCP_twofish>(); }},
    {"Misty1", [] { return std::make_unique<TDCP_misty1>(); }},
};

// Keys a fresh cipher at its largest key size with no IV given, so the register starts from the IV
// that the cipher derives itself.
class BlockModes : public ::testing::TestWithParam<CipherCase> {
protected:
    void SetUp() override {
        c = GetParam().Make();
        // BlockSize is in bits: 128 gives BS = 16 and 64 gives BS = 8.
        BS = std::size_t(c->BlockSize() / 8);
        for (auto& b : Key) b = uint8_t(rng());
        c->Init(Key, c->MaxKeySize(), nullptr);
    }
    std::string Random(std::size_t n) {
        std::string s(n, '\0');
        for (auto& ch : s) ch = char(rng());
        return s;
    }
    std::string Lb() const { return {c->GetLB().begin(), c->GetLB().end()}; }

    // The fixed seed makes the key and the data the same on every run, so a failure can be
    // repeated.
    std::mt19937 rng{20240601};
    std::unique_ptr<TDCP_blockcipher> c;
    std::size_t BS = 0;
    // Sized for the largest key here, 256 bits; a cipher with a 128-bit maximum reads just the
    // first 16 bytes.
    uint8_t Key[32];
};

TEST_P(BlockModes, DecryptInvertsEncryptInPlaceToo) {
    // Steps through 8, 48, 88 and 128 bits, and on to 248 where the maximum is 256, so short and
    // odd-sized keys are covered as well as long ones.
    for (int32_t bits = 8; bits <= c->MaxKeySize(); bits += 40) {
        c->Init(Key, bits, nullptr);
        for (int i = 0; i < 20; ++i) {
            const std::string x = Random(BS);
            std::string y(BS, '\0'), z(BS, '\0'), w = x;
            c->EncryptECB(x.data(), y.data());
            c->DecryptECB(y.data(), z.data());
            EXPECT_EQ(ToHex(z), ToHex(x)) << bits;
            // w starts as a copy of x and is worked on in place; it must pass through the same
            // values as the separate buffers y and z.
            c->EncryptECB(w.data(), w.data());
            EXPECT_EQ(ToHex(w), ToHex(y)) << bits;
            c->DecryptECB(w.data(), w.data());
            EXPECT_EQ(ToHex(w), ToHex(x)) << bits;
        }
    }
}

TEST_P(BlockModes, IvIsEncryptionOfOnesUnderTheKey) {
    const std::string iv(c->GetIV().begin(), c->GetIV().end());
    EXPECT_EQ(ToHex(iv), ToHex(Ecb(*c, std::string(BS, '\xFF'))));
    EXPECT_EQ(Lb(), iv);
    // Keying again with the same key must give the same IV, so nothing from the earlier use may
    // leak into it.
    c->Init(Key, c->MaxKeySize(), nullptr);
    EXPECT_EQ(std::string(c->GetIV().begin(), c->GetIV().end()), iv);
}

TEST_P(BlockModes, CbcChainsWholeBlocksAndXorsTheTail) {
    const std::string iv = Lb(), plain = Random(3 * BS + 5);
    // Expected result composed from single-block encryptions.
    std::string expected, prev = iv;
    for (std::size_t b = 0; b < 3; ++b) {
        // A cipher block is E(plain block xor previous cipher block), with the IV standing in for
        // the block before the first.
        prev = Ecb(*c, Xor(plain.substr(b * BS, BS), prev, BS));
        expected += prev;
    }
    // The 5 bytes left over are masked with the encryption of the last cipher block, so the output
    // stays as long as the input.
    expected += Xor(plain.substr(3 * BS), Ecb(*c, prev), 5);

    std::string data = plain;
    c->EncryptCBC(data.data(), data.data(), int32_t(data.size()));
    EXPECT_EQ(ToHex(data), ToHex(expected));
    EXPECT_EQ(ToHex(Lb()), ToHex(prev)) << "the tail leaves LB at the last whole block";

    // Cutting the data at a block boundary changes nothing, since LB carries the chain over. The
    // tail must come in the last call, because it does not advance LB.
    c->Reset();
    std::string split = plain;
    c->EncryptCBC(split.data(), split.data(), int32_t(BS));
    c->EncryptCBC(split.data() + BS, split.data() + BS, int32_t(2 * BS + 5));
    EXPECT_EQ(ToHex(split), ToHex(expected));

    c->Reset();
    c->DecryptCBC(data.data(), data.data(), int32_t(data.size()));
    EXPECT_EQ(ToHex(data), ToHex(plain));

    // Shorter than a block: the tail rule alone, LB untouched.
    c->Reset();
    std::string shortData = plain.substr(0, BS - 1);
    c->EncryptCBC(shortData.data(), shortData.data(), int32_t(BS - 1));
    // With no whole block before it, the tail is masked with the encryption of the IV.
    EXPECT_EQ(ToHex(shortData), ToHex(Xor(plain, Ecb(*c, iv), BS - 1)));
    EXPECT_EQ(Lb(), iv);
}

TEST_P(BlockModes, Cfb8StreamsAcrossCalls) {
    const std::string plain = Random(100);
    std::string whole = plain;
    c->EncryptCFB(whole.data(), whole.data(), 100);

    c->Reset();
    std::string pieces = plain;
    std::size_t at = 0;
    // The pieces add up to 100 bytes, but the cuts after 1 and 51 bytes fall inside a block; CFB-8
    // advances the register byte by byte, so any cut is allowed.
    for (std::size_t n : {1, 50, 49}) {
        c->EncryptCFB(pieces.data() + at, pieces.data() + at, int32_t(n));
        at += n;
    }
    EXPECT_EQ(ToHex(pieces), ToHex(whole));

    c->Reset();
    const std::string iv = Lb();
    EXPECT_EQ(uint8_t(whole[0]), uint8_t(plain[0] ^ Ecb(*c, iv)[0])) << "first byte after Reset";
    at = 0;
    // Decryption is cut at a different place from encryption, as the pieces on the two sides need
    // not match.
    for (std::size_t n : {30, 70}) {
        c->DecryptCFB(whole.data() + at, whole.data() + at, int32_t(n));
        at += n;
    }
    EXPECT_EQ(ToHex(whole), ToHex(plain));
}

INSTANTIATE_TEST_SUITE_P(, BlockModes, ::testing::ValuesIn(Ciphers),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
