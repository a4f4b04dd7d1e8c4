// The processor-specific paths (AES-NI for Rijndael, vectors for IDEA, SHA-NI for SHA-1) and the portable
// code beside them: each path this processor can take must reproduce the published vectors, and the two paths
// must agree on every key size, length, mode and split of the data.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engines/cpu.h"
#include "engines/idea.h"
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

// A cipher with a processor-specific bulk path and the feature it needs.
struct FastCipher {
    const char* Name;
    const char* Vectors;
    std::function<std::unique_ptr<TDCP_blockcipher>()> Make;
    bool (*Has)();
};

const FastCipher FastCiphers[] = {
    {"Rijndael", "rijndael.vec", [] { return std::make_unique<TDCP_rijndael>(); }, qmx::cpu::HasAesNi},
    {"IDEA", "idea.vec", [] { return std::make_unique<TDCP_idea>(); }, qmx::cpu::HasSse2},
};

void PrintTo(const FastCipher& Fast, std::ostream* os) { *os << Fast.Name; }

class CipherPaths : public ::testing::TestWithParam<std::tuple<FastCipher, Path>> {
protected:
    void SetUp() override {
        if (Native() && !Fast().Has()) GTEST_SKIP() << "this processor lacks the instructions";
    }
    const FastCipher& Fast() const { return std::get<0>(GetParam()); }
    bool Native() const { return std::get<1>(GetParam()) == Path::Native; }
    UsePath path{std::get<1>(GetParam())};
};

// Twenty-seven copies of the block in one call: groups of sixteen and eight for the widest and the
// narrower vector code, and a scalar tail of three; then the block alone.
TEST_P(CipherPaths, PublishedBlocksAloneAndInterleaved) {
    for (const auto& v : LoadVectors(Fast().Vectors)) {
        SCOPED_TRACE(v.at("Key"));
        const std::string key = FromHex(v.at("Key")), in = FromHex(v.at("In")), out = FromHex(v.at("Out"));
        const std::size_t bs = in.size();
        auto c = Fast().Make();
        c->Init(key.data(), int32_t(key.size() * 8), nullptr);
        std::string one(bs, '\0');
        c->EncryptECB(in.data(), one.data());
        EXPECT_EQ(ToHex(one), ToHex(out));
        c->DecryptECB(one.data(), one.data());
        EXPECT_EQ(ToHex(one), ToHex(in));

        std::string many;
        for (int i = 0; i < 27; ++i) many += in;
        c->EncryptECBBlocks(many.data(), many.data(), 27);
        for (int i = 0; i < 27; ++i) ASSERT_EQ(ToHex(many.substr(bs * i, bs)), ToHex(out)) << i;
        c->DecryptECBBlocks(many.data(), many.data(), 27);
        for (int i = 0; i < 27; ++i) ASSERT_EQ(ToHex(many.substr(bs * i, bs)), ToHex(in)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(, CipherPaths,
                         ::testing::Combine(::testing::ValuesIn(FastCiphers),
                                            ::testing::Values(Path::Native, Path::Portable)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) +
                                    (std::get<1>(info.param) == Path::Native ? "Native" : "Portable");
                         });

class RijndaelPaths : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        if (GetParam() == Path::Native && !qmx::cpu::HasAesNi())
            GTEST_SKIP() << "no AES-NI on this processor";
    }
    UsePath path{GetParam()};
};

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
std::string CipherRun(const FastCipher& Fast, Path P, const std::string& Key, int32_t Bits,
                      const std::string& Data) {
    UsePath path(P);
    auto c = Fast.Make();
    c->Init(Key.data(), Bits, nullptr);
    const std::size_t bs = std::size_t(c->BlockSize() / 8);
    const auto n = int32_t(Data.size());
    std::string r = ToHex(c->GetIV().data(), bs), x(Data.size(), '\0'), y = Data;
    c->EncryptECBBlocks(Data.data(), x.data(), Data.size() / bs);
    r += "|" + ToHex(x);
    c->DecryptECBBlocks(Data.data(), x.data(), Data.size() / bs);
    r += "|" + ToHex(x);
    c->EncryptCBC(Data.data(), x.data(), n);  // out of place
    r += "|" + ToHex(x) + "|" + ToHex(c->GetLB().data(), bs);
    c->Reset();
    c->DecryptCBC(y.data(), y.data(), n);  // in place
    r += "|" + ToHex(y) + "|" + ToHex(c->GetLB().data(), bs);
    c->Reset();
    c->EncryptCFB(Data.data(), x.data(), n);
    return r + "|" + ToHex(x);
}

// Every key size the key rule accepts (the zero-padded ones included) and an all-zero key, whose zero
// subkeys take IDEA's special products; data with zero words for the same reason; lengths around
// the groups of the interleaved and vector code.
TEST(CipherPathsAgree, EveryKeySizeModeAndLength) {
    std::mt19937 rng(8);
    const std::size_t lengths[] = {0, 1, 15, 16, 17, 112, 128, 129, 149, 16 * 17 + 3, 8 * 27, 1000};
    for (const auto& fast : FastCiphers) {
        if (!fast.Has()) continue;
        const int32_t maxBits = fast.Make()->MaxKeySize();
        for (int32_t bits = 0; bits <= maxBits; bits += 8) {
            const std::string key = bits == 0 ? std::string(32, '\0') : Random(rng, 32);
            const int32_t keyBits = bits == 0 ? maxBits : bits;
            for (std::size_t n : lengths) {
                std::string data = Random(rng, n);
                for (std::size_t i = 0; i + 1 < n; i += 10) data[i] = data[i + 1] = '\0';
                ASSERT_EQ(CipherRun(fast, Path::Native, key, keyBits, data),
                          CipherRun(fast, Path::Portable, key, keyBits, data))
                    << fast.Name << ", " << bits << " bits, " << n << " bytes";
            }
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

// The vector paths load Rijndael's round keys with aligned loads. A 32-bit Windows heap hands out blocks
// aligned to 8 bytes only, so a cipher made with new must still land on its own alignment.
TEST(CipherAlignment, CiphersMadeWithNewKeepTheirAlignment) {
    static_assert(alignof(TDCP_rijndael) >= 16);
    std::vector<std::unique_ptr<TDCP_rijndael>> ciphers;
    for (int i = 0; i < 16; ++i) {
        ciphers.push_back(std::make_unique<TDCP_rijndael>());
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ciphers.back().get()) % alignof(TDCP_rijndael), 0u) << i;
    }
}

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
