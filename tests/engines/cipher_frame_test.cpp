// The keying frame and the chaining modes, exercised through Blowfish; the rules here fix the bytes of
// stored files, so each is checked against a model built from single ECB blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "engines/base.h"
#include "engines/blowfish.h"
#include "engines/exception.h"
#include "support/vectors.h"

using namespace qmxtest;

namespace {

using Block = std::array<uint8_t, 8>;

// Makes repeatable test data: byte i is Seed + 37 * i modulo 256, so Seed 1 gives 1, 38, 75 and,
// at index 7, 260 - 256 = 4. As 37 is odd, no value repeats within 256 bytes, and a swapped or
// shifted byte shows up.
std::string Bytes(std::size_t n, uint8_t Seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = char(uint8_t(Seed + 37 * i));
    return s;
}

// Starts each test with a Blowfish cipher keyed from the same 16 bytes, with no IV given. Expected
// values come from E, the mode under test goes through Run, and LB and IV show the chaining state
// as hex.
class CipherFrame : public ::testing::Test {
protected:
    void SetUp() override { Cipher.Init(Key.data(), int32_t(Key.size() * 8), nullptr); }

    // The building block of the models. It uses the key alone and leaves the chaining register as
    // it was, so it can be called freely between mode operations.
    Block E(const uint8_t* In) {
        Block Out;
        Cipher.EncryptECB(In, Out.data());
        return Out;
    }
    // Takes the mode as a member pointer, so one helper serves all four. It does not call Reset: a
    // second Run goes on from where the first left the register, which the split tests rely on,
    // while others reset first.
    std::string Run(void (TDCP_blockcipher::*Op)(const void*, void*, int32_t), const std::string& In) {
        std::string Out(In.size(), '\0');
        (Cipher.*Op)(In.data(), Out.data(), int32_t(In.size()));
        return Out;
    }
    std::string LB() const { return ToHex(Cipher.GetLB().data(), Cipher.GetLB().size()); }
    std::string IV() const { return ToHex(Cipher.GetIV().data(), Cipher.GetIV().size()); }

    const std::string Key = FromHex("0123456789ABCDEFF0E1D2C3B4A59687");
    TDCP_blowfish Cipher;
};

}  // namespace

TEST_F(CipherFrame, WithoutIVectorTheIVIsTheEncryptionOfAllOnes) {
    const Block Ones{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const std::string Expected = ToHex(E(Ones.data()).data(), 8);
    EXPECT_EQ(IV(), Expected);
    EXPECT_EQ(LB(), Expected);
    // The IV depends on the key alone.
    Cipher.Init(Key.data(), int32_t(Key.size() * 8), nullptr);
    EXPECT_EQ(IV(), Expected);

    // A vector that is passed in is taken as it stands, without being encrypted.
    const std::string Given = FromHex("0001020304050607");
    Cipher.Init(Key.data(), int32_t(Key.size() * 8), Given.data());
    EXPECT_EQ(IV(), "0001020304050607");
    EXPECT_EQ(LB(), "0001020304050607");
}

TEST_F(CipherFrame, CbcChainsWholeBlocksAndXorsATailWithTheLastBlocksEncryption) {
    // 20 bytes make two whole blocks of 8 and a tail of 4.
    const std::string P = Bytes(20, 1);
    const auto p = reinterpret_cast<const uint8_t*>(P.data());
    Block C1, C2, X;
    // The chain by hand: C1 = E(P1 xor IV), then C2 = E(P2 xor C1).
    for (int i = 0; i < 8; ++i) X[i] = p[i] ^ Cipher.GetIV()[i];
    C1 = E(X.data());
    for (int i = 0; i < 8; ++i) X[i] = p[8 + i] ^ C1[i];
    C2 = E(X.data());
    // The tail is masked with E(C2), so bytes 16 to 19 of the output are the plain bytes xored
    // with the first four bytes of Pad.
    const Block Pad = E(C2.data());
    std::string Expected(reinterpret_cast<const char*>(C1.data()), 8);
    Expected.append(reinterpret_cast<const char*>(C2.data()), 8);
    for (int i = 0; i < 4; ++i) Expected.push_back(char(p[16 + i] ^ Pad[i]));

    const std::string C = Run(&TDCP_blockcipher::EncryptCBC, P);
    EXPECT_EQ(ToHex(C), ToHex(Expected));
    EXPECT_EQ(LB(), ToHex(C2.data(), 8)) << "the tail must not move LB";

    // Decryption has to start from the IV again, and it ends with LB at C2 too, since the register
    // follows the cipher text in both directions.
    Cipher.Reset();
    EXPECT_EQ(ToHex(Run(&TDCP_blockcipher::DecryptCBC, C)), ToHex(P));
    EXPECT_EQ(LB(), ToHex(C2.data(), 8));
}

TEST_F(CipherFrame, CbcShorterThanABlockUsesOnlyTheTailRule) {
    const std::string P = Bytes(5, 9);
    const std::string Start = LB();
    const Block Pad = E(Cipher.GetLB().data());
    std::string Expected;
    for (int i = 0; i < 5; ++i) Expected.push_back(char(uint8_t(P[i]) ^ Pad[i]));
    // Both directions give the same bytes for the same input, because a tail is only xored with a
    // mask. No Reset is needed between them, as LB has not moved.
    for (auto Op : {&TDCP_blockcipher::EncryptCBC, &TDCP_blockcipher::DecryptCBC}) {
        EXPECT_EQ(ToHex(Run(Op, P)), ToHex(Expected));
        EXPECT_EQ(LB(), Start);
    }
}

TEST_F(CipherFrame, Cfb8ShiftsCipherBytesThroughTheWholeBlock) {
    const std::string P = Bytes(100, 3);
    // Model: the leftmost byte of E(register) masks each byte; the register takes the cipher byte in.
    Block Reg;
    std::copy(Cipher.GetIV().begin(), Cipher.GetIV().end(), Reg.begin());
    std::string Expected;
    for (char ch : P) {
        // Only the first byte of the encrypted register is used, so every data byte costs one
        // block encryption.
        const uint8_t c = uint8_t(ch) ^ E(Reg.data())[0];
        // The rotation brings the oldest byte to the end, where the cipher byte then overwrites
        // it. Once eight bytes have passed, nothing of the IV is left, and the final register is
        // the last eight cipher bytes.
        std::rotate(Reg.begin(), Reg.begin() + 1, Reg.end());
        Reg[7] = c;
        Expected.push_back(char(c));
    }
    EXPECT_EQ(ToHex(Run(&TDCP_blockcipher::EncryptCFB, P)), ToHex(Expected));
    EXPECT_EQ(LB(), ToHex(Reg.data(), 8));
}

TEST_F(CipherFrame, Cfb8SplitIntoCallsOfAnySize) {
    const std::string P = Bytes(100, 7);
    const std::string Whole = Run(&TDCP_blockcipher::EncryptCFB, P);

    Cipher.Reset();
    std::string Split;
    for (auto [at, n] : {std::pair{0, 1}, {1, 50}, {51, 49}})
        Split += Run(&TDCP_blockcipher::EncryptCFB, P.substr(at, n));
    EXPECT_EQ(ToHex(Split), ToHex(Whole));

    Cipher.Reset();
    std::string Back;
    // Cut differently from the encryption above, and with an empty piece at 30 that must leave the
    // register alone.
    for (auto [at, n] : {std::pair{0, 30}, {30, 0}, {30, 63}, {93, 7}})
        Back += Run(&TDCP_blockcipher::DecryptCFB, Whole.substr(at, n));
    EXPECT_EQ(ToHex(Back), ToHex(P));
}

TEST_F(CipherFrame, ResetStartsTheStreamAgain) {
    const std::string P = Bytes(10, 5);
    const std::string First = Run(&TDCP_blockcipher::EncryptCFB, P);
    // Its result is dropped; the call is there to move the register by another mode, so that Reset
    // has to undo more than the CFB run.
    Run(&TDCP_blockcipher::EncryptCBC, Bytes(24, 2));
    Cipher.Reset();
    EXPECT_EQ(ToHex(Run(&TDCP_blockcipher::EncryptCFB, P)), ToHex(First));
}

TEST_F(CipherFrame, InPlaceGivesTheSameBytes) {
    // 43 bytes are five whole blocks and a tail of 3, so both CBC rules are run through in place.
    const std::string P = Bytes(43, 11);
    const struct {
        const char* Name;
        void (TDCP_blockcipher::*Op)(const void*, void*, int32_t);
    } Ops[] = {{"EncryptCBC", &TDCP_blockcipher::EncryptCBC},
               {"DecryptCBC", &TDCP_blockcipher::DecryptCBC},
               {"EncryptCFB", &TDCP_blockcipher::EncryptCFB},
               {"DecryptCFB", &TDCP_blockcipher::DecryptCFB}};
    for (const auto& o : Ops) {
        // Both runs must start from the IV, or the second would go on from the first and differ
        // for that reason alone.
        Cipher.Reset();
        const std::string Separate = Run(o.Op, P);
        Cipher.Reset();
        std::string Buffer = P;
        (Cipher.*o.Op)(Buffer.data(), Buffer.data(), int32_t(Buffer.size()));
        // In-place decryption is the delicate case: a cipher block is still needed for chaining
        // after its place has been overwritten with plain text.
        EXPECT_EQ(ToHex(Buffer), ToHex(Separate)) << o.Name;
    }
    Block B{1, 2, 3, 4, 5, 6, 7, 8};
    const Block Separate = E(B.data());
    Cipher.EncryptECB(B.data(), B.data());
    EXPECT_EQ(B, Separate);
    Cipher.DecryptECB(B.data(), B.data());
    EXPECT_EQ(B, (Block{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(CipherFrame, BurnWipesWithOnesAndLeavesTheCipherUninitialised) {
    Cipher.Burn();
    EXPECT_FALSE(Cipher.Initialized());
    const auto& Core = Cipher.core();
    const auto AllOnes = [](const auto& Words) {
        return std::all_of(std::begin(Words), std::end(Words), [](uint32_t w) { return w == 0xFFFFFFFFu; });
    };
    EXPECT_TRUE(AllOnes(Core.PBox));
    for (const auto& Box : Core.SBox) EXPECT_TRUE(AllOnes(Box));
    EXPECT_EQ(IV(), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(LB(), "FFFFFFFFFFFFFFFF");

    // Every data operation refuses; Reset and Burn do not.
    uint8_t Buf[16] = {};
    // Buf holds 16 bytes, enough for the two blocks that the multi-block calls ask for.
    const std::vector<std::function<void()>> Ops = {
        [&] { Cipher.EncryptECB(Buf, Buf); },          [&] { Cipher.DecryptECB(Buf, Buf); },
        [&] { Cipher.EncryptCBC(Buf, Buf, 16); },      [&] { Cipher.DecryptCBC(Buf, Buf, 16); },
        [&] { Cipher.EncryptCFB(Buf, Buf, 16); },      [&] { Cipher.DecryptCFB(Buf, Buf, 16); },
        [&] { Cipher.EncryptECBBlocks(Buf, Buf, 2); }, [&] { Cipher.DecryptECBBlocks(Buf, Buf, 2); },
    };
    // One refusal does not stop the loop, and the index in the message tells which entry of Ops
    // went wrong.
    for (std::size_t i = 0; i < Ops.size(); ++i) {
        try {
            Ops[i]();
            ADD_FAILURE() << "operation " << i << " ran uninitialised";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Blowfish: Not initialized") << i;
        }
    }
    EXPECT_NO_THROW(Cipher.Reset());
    EXPECT_NO_THROW(Cipher.Burn());
}

TEST_F(CipherFrame, InitStrKeysWithTheSha1DigestOfThePassphrase) {
    const struct {
        const char* Passphrase;
        const char* Digest;
    } Cases[] = {{"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
                 {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"}};
    for (const auto& c : Cases) {
        const std::string Digest = FromHex(c.Digest);
        // The reference cipher is given the 20-byte digest directly as a 160-bit key, with no IV,
        // so InitStr has to match it in both key and derived IV.
        TDCP_blowfish Direct;
        Direct.Init(Digest.data(), 160, nullptr);
        Cipher.InitStr(c.Passphrase);
        EXPECT_EQ(IV(), ToHex(Direct.GetIV().data(), 8)) << '"' << c.Passphrase << '"';
        // An arbitrary block, enciphered by both, compares the keys by data as well as by IV.
        const Block B{9, 8, 7, 6, 5, 4, 3, 2};
        Block Expected;
        Direct.EncryptECB(B.data(), Expected.data());
        EXPECT_EQ(E(B.data()), Expected) << '"' << c.Passphrase << '"';
    }
}
