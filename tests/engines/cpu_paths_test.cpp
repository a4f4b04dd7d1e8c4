// The processor-specific paths (AES-NI for Rijndael, SHA-NI for SHA-1) and the portable code beside
// them: each path this processor can take must reproduce the published vectors, and the two paths must
// agree on every key size, length, mode and split of the data.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engines/cpu.h"
#include "engines/rijndael.h"
#include "engines/sha1.h"
#include "support/vectors.h"

using namespace qmxtest;

namespace {

enum class Path { Native, Portable };

// Forces the portable code for the life of the object, or leaves the choice to the processor.
class UsePath {
public:
    explicit UsePath(Path P) { qmx::cpu::ForcePortable(P == Path::Portable); }
    ~UsePath() { qmx::cpu::ForcePortable(false); }
    UsePath(const UsePath&) = delete;
    UsePath& operator=(const UsePath&) = delete;
};

std::string PathName(const ::testing::TestParamInfo<Path>& info) {
    return info.param == Path::Native ? "Native" : "Portable";
}

std::string Random(std::mt19937& rng, std::size_t n) {
    std::string s(n, '\0');
    for (auto& c : s) c = char(rng());
    return s;
}

class RijndaelPaths : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        if (GetParam() == Path::Native && !qmx::cpu::HasAesNi())
            GTEST_SKIP() << "no AES-NI on this processor";
    }
    UsePath path{GetParam()};
};

// Nineteen copies of the block: two full groups of eight interleaved blocks and a tail of three.
TEST_P(RijndaelPaths, PublishedBlocksAloneAndInterleaved) {
    for (const auto& v : LoadVectors("rijndael.vec")) {
        SCOPED_TRACE(v.at("Key"));
        const std::string key = FromHex(v.at("Key")), in = FromHex(v.at("In")), out = FromHex(v.at("Out"));
        TDCP_rijndael c;
        c.Init(key.data(), int32_t(key.size() * 8), nullptr);
        std::string one(16, '\0');
        c.EncryptECB(in.data(), one.data());
        EXPECT_EQ(ToHex(one), ToHex(out));
        c.DecryptECB(one.data(), one.data());
        EXPECT_EQ(ToHex(one), ToHex(in));

        std::string many;
        for (int i = 0; i < 19; ++i) many += in;
        c.EncryptECBBlocks(many.data(), many.data(), 19);
        for (int i = 0; i < 19; ++i) ASSERT_EQ(ToHex(many.substr(16 * i, 16)), ToHex(out)) << i;
        c.DecryptECBBlocks(many.data(), many.data(), 19);
        for (int i = 0; i < 19; ++i) ASSERT_EQ(ToHex(many.substr(16 * i, 16)), ToHex(in)) << i;
    }
}

TEST_P(RijndaelPaths, PublishedCbcAndCfb8) {
    for (const auto& v : LoadVectors("rijndael_modes.vec")) {
        SCOPED_TRACE(v.at("Mode") + " " + v.at("Key"));
        const std::string key = FromHex(v.at("Key")), iv = FromHex(v.at("IV")),
                          plain = FromHex(v.at("Plain"));
        const bool cbc = v.at("Mode") == "CBC";
        TDCP_rijndael c;
        c.Init(key.data(), int32_t(key.size() * 8), iv.data());
        std::string data(plain.size(), '\0');
        const auto n = int32_t(data.size());
        cbc ? c.EncryptCBC(plain.data(), data.data(), n) : c.EncryptCFB(plain.data(), data.data(), n);
        EXPECT_EQ(ToHex(data), v.at("Cipher"));
        c.Reset();
        cbc ? c.DecryptCBC(data.data(), data.data(), n) : c.DecryptCFB(data.data(), data.data(), n);
        EXPECT_EQ(ToHex(data), ToHex(plain));
    }
}

INSTANTIATE_TEST_SUITE_P(, RijndaelPaths, ::testing::Values(Path::Native, Path::Portable), PathName);

// Everything a cipher call can produce on one path: the outputs of each mode and the chaining blocks.
std::string RijndaelRun(Path P, const std::string& Key, int32_t Bits, const std::string& Data) {
    UsePath path(P);
    TDCP_rijndael c;
    c.Init(Key.data(), Bits, nullptr);
    const auto n = int32_t(Data.size());
    std::string r = ToHex(c.GetIV().data(), 16), x(Data.size(), '\0'), y = Data;
    c.EncryptECBBlocks(Data.data(), x.data(), Data.size() / 16);
    r += "|" + ToHex(x);
    c.DecryptECBBlocks(Data.data(), x.data(), Data.size() / 16);
    r += "|" + ToHex(x);
    c.EncryptCBC(Data.data(), x.data(), n);  // out of place
    r += "|" + ToHex(x) + "|" + ToHex(c.GetLB().data(), 16);
    c.Reset();
    c.DecryptCBC(y.data(), y.data(), n);  // in place
    r += "|" + ToHex(y) + "|" + ToHex(c.GetLB().data(), 16);
    c.Reset();
    c.EncryptCFB(Data.data(), x.data(), n);
    return r + "|" + ToHex(x);
}

// Every key size the key rule accepts, the zero-padded ones included, and lengths around the
// eight-block groups of the interleaved code.
TEST(RijndaelPathsAgree, EveryKeySizeModeAndLength) {
    if (!qmx::cpu::HasAesNi()) GTEST_SKIP() << "no AES-NI on this processor";
    std::mt19937 rng(8);
    const std::size_t lengths[] = {0, 1, 15, 16, 17, 112, 128, 129, 149, 16 * 17 + 3, 1000};
    for (int32_t bits = 8; bits <= 256; bits += 8) {
        const std::string key = Random(rng, 32);
        for (std::size_t n : lengths) {
            const std::string data = Random(rng, n);
            ASSERT_EQ(RijndaelRun(Path::Native, key, bits, data),
                      RijndaelRun(Path::Portable, key, bits, data))
                << bits << " bits, " << n << " bytes";
        }
    }
}

std::string Sha1Hex(const std::string& Message, std::initializer_list<std::size_t> Pieces = {}) {
    TDCP_sha1 h(nullptr);
    h.Init();
    std::size_t at = 0;
    for (std::size_t n : Pieces) {
        n = std::min(n, Message.size() - at);
        h.Update(Message.data() + at, int32_t(n));
        at += n;
    }
    h.Update(Message.data() + at, int32_t(Message.size() - at));
    uint8_t d[20];
    h.Final(d);
    return ToHex(d, 20);
}

class Sha1Paths : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        if (GetParam() == Path::Native && !qmx::cpu::HasShaNi())
            GTEST_SKIP() << "no SHA-NI on this processor";
    }
    UsePath path{GetParam()};
};

// Whole, and in pieces that leave partial blocks buffered between runs of whole blocks.
TEST_P(Sha1Paths, PublishedVectorsWholeAndInPieces) {
    for (const auto& v : LoadVectors("sha1.vec")) {
        const std::string m = MessageOf(v.at("Message"));
        EXPECT_EQ(Sha1Hex(m), v.at("Digest")) << v.at("Message");
        EXPECT_EQ(Sha1Hex(m, {1, 63, 64 * 3 + 5, 7}), v.at("Digest")) << v.at("Message");
    }
}

INSTANTIATE_TEST_SUITE_P(, Sha1Paths, ::testing::Values(Path::Native, Path::Portable), PathName);

TEST(Sha1PathsAgree, EveryLengthAroundTheBlocks) {
    if (!qmx::cpu::HasShaNi()) GTEST_SKIP() << "no SHA-NI on this processor";
    std::mt19937 rng(1);
    const std::string m = Random(rng, 64 * 6);
    for (std::size_t n = 0; n <= m.size(); ++n) {
        const std::string part = m.substr(0, n);
        std::string native, portable;
        {
            UsePath p(Path::Native);
            native = Sha1Hex(part, {n / 3});
        }
        {
            UsePath p(Path::Portable);
            portable = Sha1Hex(part);
        }
        ASSERT_EQ(native, portable) << n;
    }
}

}  // namespace
