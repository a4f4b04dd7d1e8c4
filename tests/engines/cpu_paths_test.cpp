// The processor-specific paths of the registered algorithms (their FastPaths: AES-NI and VAES for Rijndael,
// SSE2 and AVX2 for IDEA, SSSE3 and SHA-NI for SHA-1) and the portable code beside them: each path this
// processor can take, alone as on a processor whose widest path it is, must reproduce the published
// vectors, and each must agree with the portable code on every key size, length, mode and split of the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engines/cpu.h"
#include "engines/rijndael.h"
#include "registered.h"
#include "support/vectors.h"

using namespace qmx;
using namespace qmxtest;

namespace {

// A path of an entry: its number in the entry's FastPaths, taken with the features of the wider paths
// after it masked, or Portable.
constexpr int Portable = -1;

unsigned MaskFor(const AlgorithmEntry& Entry, int Path) {
    if (Path == Portable) return ~0u;
    unsigned masked = 0;
    for (std::size_t i = std::size_t(Path) + 1; i < Entry.FastPaths.size(); ++i)
        masked |= Entry.FastPaths[i].Features;
    return masked;
}

// Takes the path for the life of the object.
class UsePath {
public:
    UsePath(const AlgorithmEntry& Entry, int Path) { qmx::cpu::Mask(MaskFor(Entry, Path)); }
    ~UsePath() { qmx::cpu::Mask(0); }
    UsePath(const UsePath&) = delete;
    UsePath& operator=(const UsePath&) = delete;
};

bool HasPath(const AlgorithmEntry& Entry, int Path) {
    return Path == Portable || Entry.FastPaths[std::size_t(Path)].Has();
}

// "Portable", or the path's name in letters and digits.
std::string PathText(const AlgorithmEntry& Entry, int Path) {
    if (Path == Portable) return "Portable";
    std::string name;
    for (const char* p = Entry.FastPaths[std::size_t(Path)].Name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name.push_back(*p);
    return name;
}

std::string Random(std::mt19937& rng, std::size_t n) {
    std::string s(n, '\0');
    for (auto& c : s) c = char(rng());
    return s;
}

// The registered algorithms of one kind with a path beside their portable code.
std::vector<const AlgorithmEntry*> WithFastPaths(AlgorithmKind Kind) {
    std::vector<const AlgorithmEntry*> found;
    for (const AlgorithmEntry* e : Registered(Kind))
        if (!e->FastPaths.empty()) found.push_back(e);
    return found;
}

// The registered ciphers with portable code only whose vectors include single blocks (Key, In, Out).
std::vector<const AlgorithmEntry*> PortableOnlyWithBlockVectors() {
    std::vector<const AlgorithmEntry*> found;
    for (const AlgorithmEntry* e : Registered(AlgorithmKind::Cipher)) {
        const auto vectors = LoadVectors(e->Vectors);
        const bool blocks =
            std::any_of(vectors.begin(), vectors.end(), [](const auto& v) { return v.count("In") > 0; });
        if (e->FastPaths.empty() && blocks) found.push_back(e);
    }
    return found;
}

// An entry and a path as test parameters, named "<Algorithm><Path>": every fast path of each entry
// of the kind, and its portable code.
using EntryPath = std::tuple<const AlgorithmEntry*, int>;

std::vector<EntryPath> PortableOnlyPaths() {
    std::vector<EntryPath> found;
    for (const AlgorithmEntry* e : PortableOnlyWithBlockVectors()) found.emplace_back(e, Portable);
    return found;
}

std::vector<EntryPath> EntryPaths(AlgorithmKind Kind) {
    std::vector<EntryPath> found;
    for (const AlgorithmEntry* e : WithFastPaths(Kind)) {
        for (int p = 0; p < int(e->FastPaths.size()); ++p) found.emplace_back(e, p);
        found.emplace_back(e, Portable);
    }
    return found;
}

std::string EntryPathName(const ::testing::TestParamInfo<EntryPath>& info) {
    const AlgorithmEntry& e = *std::get<0>(info.param);
    return EntryName({&e, info.index}) + PathText(e, std::get<1>(info.param));
}

// Runs on each path of each entry, skipping a path whose instructions the processor lacks.
template <class Base>
class OnEntryPath : public Base {
protected:
    void SetUp() override {
        if (!HasPath(Entry(), Path()))
            GTEST_SKIP() << "this processor has no " << Entry().FastPaths[std::size_t(Path())].Name;
    }
    const AlgorithmEntry& Entry() const { return *std::get<0>(this->GetParam()); }
    int Path() const { return std::get<1>(this->GetParam()); }
    UsePath path{Entry(), Path()};
};

// Each fast path of the entry that this processor has, for the comparisons with the portable code.
template <class Check>
void ForEachPathHere(const AlgorithmEntry& Entry, Check C) {
    for (int p = 0; p < int(Entry.FastPaths.size()); ++p)
        if (HasPath(Entry, p)) C(p);
}

class CipherPaths : public OnEntryPath<::testing::TestWithParam<EntryPath>> {};

// Twenty-seven copies of the block in one call: groups of sixteen and eight for the widest and the
// narrower vector code, and a scalar tail of three (for the scalar lanes of eight, six, four and three,
// whole groups and tails of three, three, three and none); then the block alone.
TEST_P(CipherPaths, PublishedBlocksAloneAndInterleaved) {
    for (const auto& v : LoadVectors(Entry().Vectors)) {
        if (!v.count("In")) continue;  // a vector of another form
        SCOPED_TRACE(v.at("Key"));
        const std::string key = FromHex(v.at("Key")), in = FromHex(v.at("In")), out = FromHex(v.at("Out"));
        const std::size_t bs = in.size();
        auto c = Make<TDCP_blockcipher>(Entry());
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

INSTANTIATE_TEST_SUITE_P(, CipherPaths, ::testing::ValuesIn(EntryPaths(AlgorithmKind::Cipher)),
                         EntryPathName);
// The ciphers with portable code only: their bulk functions interleave blocks in scalar lanes
// (qmx::InLanes), which meet the published vectors here in whole groups and a tail. (Twofish's
// vectors are iterated tables; the cipher suite checks its lanes against its single blocks.)
INSTANTIATE_TEST_SUITE_P(Lanes, CipherPaths, ::testing::ValuesIn(PortableOnlyPaths()), EntryPathName);

class RijndaelPaths : public OnEntryPath<::testing::TestWithParam<EntryPath>> {};

std::vector<EntryPath> RijndaelEntryPaths() {
    std::vector<EntryPath> found;
    for (const EntryPath& p : EntryPaths(AlgorithmKind::Cipher))
        if (std::string(std::get<0>(p)->Algorithm) == "Rijndael") found.push_back(p);
    return found;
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

INSTANTIATE_TEST_SUITE_P(, RijndaelPaths, ::testing::ValuesIn(RijndaelEntryPaths()), EntryPathName);

// Everything a cipher call can produce on one path: the outputs of each mode and the chaining blocks.
std::string CipherRun(const AlgorithmEntry& Entry, int Path, const std::string& Key, int32_t Bits,
                      const std::string& Data) {
    UsePath path(Entry, Path);
    auto c = Make<TDCP_blockcipher>(Entry);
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
    r += "|" + ToHex(x) + "|" + ToHex(c->GetLB().data(), bs);
    c->Reset();
    y = Data;
    c->DecryptCFB(y.data(), y.data(), n);  // in place, in batches through the bulk functions
    return r + "|" + ToHex(y) + "|" + ToHex(c->GetLB().data(), bs);
}

// Every key size the key rule accepts (the zero-padded ones included) and an all-zero key, whose zero
// subkeys take IDEA's special products; data with zero words for the same reason; lengths around
// the groups of the interleaved and vector code.
TEST(CipherPathsAgree, EveryKeySizeModeAndLength) {
    std::mt19937 rng(8);
    const std::size_t lengths[] = {0, 1, 15, 16, 17, 112, 128, 129, 149, 16 * 17 + 3, 8 * 27, 1000};
    bool ran = false;
    for (const AlgorithmEntry* entry : WithFastPaths(AlgorithmKind::Cipher)) {
        ForEachPathHere(*entry, [&](int path) {
            ran = true;
            const int32_t maxBits = entry->MaxKeyBits;
            for (int32_t bits = 0; bits <= maxBits; bits += 8) {
                const std::string key = bits == 0 ? std::string(32, '\0') : Random(rng, 32);
                const int32_t keyBits = bits == 0 ? maxBits : bits;
                for (std::size_t n : lengths) {
                    std::string data = Random(rng, n);
                    for (std::size_t i = 0; i + 1 < n; i += 10) data[i] = data[i + 1] = '\0';
                    ASSERT_EQ(CipherRun(*entry, path, key, keyBits, data),
                              CipherRun(*entry, Portable, key, keyBits, data))
                        << entry->Algorithm << " " << PathText(*entry, path) << ", " << bits << " bits, " << n
                        << " bytes";
                }
            }
        });
    }
    if (!ran) GTEST_SKIP() << "this processor has none of the ciphers' paths";
}

std::string HashHex(const AlgorithmEntry& Entry, const std::string& Message,
                    std::initializer_list<std::size_t> Pieces = {}) {
    return DigestInParts(*Make<TDCP_hash>(Entry), Message, Pieces);
}

class HashPaths : public OnEntryPath<::testing::TestWithParam<EntryPath>> {};

// Whole, and in pieces that leave partial blocks buffered between runs of whole blocks.
TEST_P(HashPaths, PublishedVectorsWholeAndInPieces) {
    const std::size_t b = std::size_t(Entry().BlockBits / 8);
    for (const auto& v : LoadVectors(Entry().Vectors)) {
        if (v.count("Bits") && std::stoi(v.at("Bits")) != Entry().DigestBits) continue;  // the default size's
        const std::string m = MessageOf(v.at("Message"));
        EXPECT_EQ(HashHex(Entry(), m), v.at("Digest")) << v.at("Message");
        EXPECT_EQ(HashHex(Entry(), m, {1, b - 1, b * 3 + 5, 7}), v.at("Digest")) << v.at("Message");
    }
}

INSTANTIATE_TEST_SUITE_P(, HashPaths, ::testing::ValuesIn(EntryPaths(AlgorithmKind::Hash)), EntryPathName);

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

TEST(HashPathsAgree, EveryLengthAroundTheBlocks) {
    bool ran = false;
    for (const AlgorithmEntry* entry : WithFastPaths(AlgorithmKind::Hash)) {
        ForEachPathHere(*entry, [&](int path) {
            ran = true;
            std::mt19937 rng(1);
            const std::string m = Random(rng, std::size_t(entry->BlockBits / 8) * 6);
            for (std::size_t n = 0; n <= m.size(); ++n) {
                const std::string part = m.substr(0, n);
                std::string fast, portable;
                {
                    UsePath p(*entry, path);
                    fast = HashHex(*entry, part, {n / 3});
                }
                {
                    UsePath p(*entry, Portable);
                    portable = HashHex(*entry, part);
                }
                ASSERT_EQ(fast, portable)
                    << entry->Algorithm << " " << PathText(*entry, path) << ", " << n << " bytes";
            }
        });
    }
    if (!ran) GTEST_SKIP() << "this processor has none of the hashes' paths";
}

}  // namespace
