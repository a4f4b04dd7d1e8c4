// Rijndael's instruction paths side by side: AES-NI, VAES on 256-bit and on 512-bit registers, each
// where this processor has it, against the table code block by block, on every key length and on block
// counts around each path's register and eight-register groups (where the tails go to narrower code).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engines/cpu.h"
#include "engines/rijndael.h"

using namespace qmx;

namespace {

using Blocks = std::vector<uint8_t>;

struct AesPath {
    const char* Name;
    bool (*Has)();
    void (*Encrypt)(const RijndaelCore&, const uint8_t*, uint8_t*, std::size_t);
    void (*Decrypt)(const RijndaelCore&, const uint8_t*, uint8_t*, std::size_t);
    void (*DecryptCBC)(const RijndaelCore&, const uint8_t*, uint8_t*, std::size_t, uint8_t*);
};

const AesPath Paths[] = {
    {"AesNi", qmx::cpu::HasAesNi, rijndael::aesni::Encrypt, rijndael::aesni::Decrypt,
     rijndael::aesni::DecryptCBC},
    {"Vaes256", qmx::cpu::HasVaes256, rijndael::vaes256::Encrypt, rijndael::vaes256::Decrypt,
     rijndael::vaes256::DecryptCBC},
    // The 512-bit path needs AVX-512 only; it may run wherever the processor has it, chosen or not.
    {"Vaes512", [] { return qmx::cpu::HasVaes256() && __builtin_cpu_supports("avx512f"); },
     rijndael::vaes512::Encrypt, rijndael::vaes512::Decrypt, rijndael::vaes512::DecryptCBC},
};

// Around 1, 2, 4 (one register), 16 and 32 (eight registers) blocks, and several groups with a tail.
const std::size_t Counts[] = {0, 1, 2, 3, 4, 5, 7, 8, 15, 16, 17, 31, 32, 33, 35, 36, 63, 64, 67, 100, 131};

Blocks Random(std::mt19937& Rng, std::size_t n) {
    Blocks b(n);
    for (auto& x : b) x = uint8_t(Rng());
    return b;
}

class RijndaelInstructionPaths : public ::testing::TestWithParam<AesPath> {
protected:
    void SetUp() override {
        if (!GetParam().Has()) GTEST_SKIP() << "this processor lacks " << GetParam().Name;
    }
};

// ECB both ways and CBC decryption, out of place and in place, on every key length of 1 to 32 bytes
// (the zero-padded ones included), against the table code.
TEST_P(RijndaelInstructionPaths, AgreeWithTheTablesOnEveryKeyLengthAndCount) {
    const AesPath& P = GetParam();
    std::mt19937 Rng(7);
    for (int KeyBytes = 1; KeyBytes <= 32; ++KeyBytes) {
        RijndaelCore Core;
        const Blocks Key = Random(Rng, std::size_t(KeyBytes));
        Core.SetKey(Key.data(), KeyBytes * 8);
        for (std::size_t n : Counts) {
            SCOPED_TRACE(testing::Message() << KeyBytes << "-byte key, " << n << " blocks");
            const Blocks In = Random(Rng, 16 * n), Iv = Random(Rng, 16);
            Blocks Enc(16 * n), Dec(16 * n), Cbc(16 * n);
            for (std::size_t b = 0; b < n; ++b) {
                Core.EncryptPortable(&In[16 * b], &Enc[16 * b]);
                Core.DecryptPortable(&In[16 * b], &Dec[16 * b]);
                for (int i = 0; i < 16; ++i)
                    Cbc[16 * b + i] = Dec[16 * b + i] ^ (b ? In[16 * b - 16 + i] : Iv[i]);
            }
            const Blocks Last = n ? Blocks(In.end() - 16, In.end()) : Iv;

            Blocks Out(16 * n);
            P.Encrypt(Core, In.data(), Out.data(), n);
            EXPECT_EQ(Out, Enc) << "ECB encryption";
            P.Decrypt(Core, In.data(), Out.data(), n);
            EXPECT_EQ(Out, Dec) << "ECB decryption";
            Blocks Chain = Iv;
            P.DecryptCBC(Core, In.data(), Out.data(), n, Chain.data());
            EXPECT_EQ(Out, Cbc) << "CBC decryption";
            EXPECT_EQ(Chain, Last) << "chain after CBC decryption";

            Blocks InPlace = In;
            P.Encrypt(Core, InPlace.data(), InPlace.data(), n);
            EXPECT_EQ(InPlace, Enc) << "ECB encryption in place";
            InPlace = In;
            Chain = Iv;
            P.DecryptCBC(Core, InPlace.data(), InPlace.data(), n, Chain.data());
            EXPECT_EQ(InPlace, Cbc) << "CBC decryption in place";
        }
    }
}

// A CBC decryption split into calls at every count up to two groups runs the chain on as one call.
TEST_P(RijndaelInstructionPaths, CbcDecryptionSplitAnywhereMatchesOneCall) {
    const AesPath& P = GetParam();
    std::mt19937 Rng(11);
    RijndaelCore Core;
    const Blocks Key = Random(Rng, 24);
    Core.SetKey(Key.data(), 192);
    const std::size_t n = 70;
    const Blocks In = Random(Rng, 16 * n), Iv = Random(Rng, 16);
    Blocks Whole(16 * n), Chain = Iv;
    P.DecryptCBC(Core, In.data(), Whole.data(), n, Chain.data());
    for (std::size_t Split = 1; Split < n; ++Split) {
        SCOPED_TRACE(Split);
        Blocks Parts = In, C = Iv;
        P.DecryptCBC(Core, Parts.data(), Parts.data(), Split, C.data());
        P.DecryptCBC(Core, Parts.data() + 16 * Split, Parts.data() + 16 * Split, n - Split, C.data());
        EXPECT_EQ(Parts, Whole);
        EXPECT_EQ(C, Chain);
    }
}

INSTANTIATE_TEST_SUITE_P(Each, RijndaelInstructionPaths, ::testing::ValuesIn(Paths),
                         [](const ::testing::TestParamInfo<AesPath>& Info) {
                             return std::string(Info.param.Name);
                         });

}  // namespace
