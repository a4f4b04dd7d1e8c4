// The suite every registered cipher runs: its published vectors, identity, key sizes and the texts of
// their refusal, the key rule (zero padding or a cyclic key), ECB/CBC/CFB-8 against models built from
// single blocks across the bulk batch sizes and tails, the IV rule, Burn and InitStr.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/exception.h"
#include "registered.h"
#include "support/vectors.h"

using namespace qmx;
using namespace qmxtest;

namespace {

// Reproducible test data: byte i is 37 * i + 101 * Seed + 11 modulo 256, so Seed 1 starts 112,
// 149, 186. As 37 is odd, no value recurs within 256 bytes, which keeps neighbouring blocks
// different.
std::string Bytes(std::size_t n, int Seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = char(i * 37 + std::size_t(Seed) * 101 + 11);
    return s;
}

// XORs the first n bytes, so both strings must hold at least n. With n = 0 the result is empty,
// which is how a missing CBC tail drops out of the expected text.
std::string Xor(const std::string& a, const std::string& b, std::size_t n) {
    std::string out(n, '\0');
    XorBlock(a.data(), b.data(), out.data(), int32_t(n));
    return out;
}

using ModeCall = void (TDCP_blockcipher::*)(const void*, void*, int32_t);

// Each test starts with c keyed at the largest key size and its IV derived from that key. The
// models call Ecb between mode calls, so they depend on ECB leaving the chaining register (LB)
// where it was.
class CipherSuite : public ::testing::TestWithParam<const AlgorithmEntry*> {
protected:
    // The cipher reports sizes in bits, while BS and the strings count bytes. The assertion ends
    // the set-up before a null c could be dereferenced.
    void SetUp() override {
        c = Make<TDCP_blockcipher>(Entry);
        ASSERT_NE(c, nullptr);
        BS = std::size_t(c->BlockSize() / 8);
        Key = Bytes(std::size_t(Entry.MaxKeyBits / 8), 5);
        c->Init(Key.data(), Entry.MaxKeyBits, nullptr);
    }

    std::string Ecb(const std::string& Block) {
        std::string out(Block.size(), '\0');
        c->EncryptECB(Block.data(), out.data());
        return out;
    }
    // Leaves Cipher keyed with K, so later Ecb, IV or DecryptECB calls on the same object work
    // under K and no longer under the fixture's Key. In must be exactly one block, because
    // EncryptECB takes no length.
    std::string EncryptUnder(TDCP_blockcipher& Cipher, const std::string& K, int32_t Bits,
                             const std::string& In) {
        Cipher.Init(K.data(), Bits, nullptr);
        std::string out(In.size(), '\0');
        Cipher.EncryptECB(In.data(), out.data());
        return out;
    }
    // Starts from wherever the register stands and leaves it advanced, so successive calls
    // continue one stream until Reset or a new Init.
    std::string Run(ModeCall Op, const std::string& In) {
        std::string out(In.size(), '\0');
        (c.get()->*Op)(In.data(), out.data(), int32_t(In.size()));
        return out;
    }
    std::string IV() const { return {c->GetIV().begin(), c->GetIV().end()}; }
    std::string LB() const { return {c->GetLB().begin(), c->GetLB().end()}; }
    // The whole message has to match, not just the type. An exception of a type not derived from
    // Exception is not caught here and fails the test by itself.
    void ExpectRefused(const std::function<void()>& Call, const std::string& Text) {
        try {
            Call();
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), Text);
        }
    }

    // Bound while the fixture is constructed, so SetUp can already read it.
    const AlgorithmEntry& Entry = *GetParam();
    std::unique_ptr<TDCP_blockcipher> c;
    std::size_t BS = 0;
    std::string Key;
};

// Block counts around the 24-block batch of CBC decryption and the 2-, 3-, 4-, 6- and 8-lane cores.
const std::size_t BlockCounts[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 16, 23, 24, 25, 47, 48, 49};

TEST_P(CipherSuite, PublishedVectors) {
    const auto records = LoadVectors(Entry.Vectors);
    // Without this an empty vector set would pass with nothing compared.
    ASSERT_FALSE(records.empty());
    for (const auto& v : records) {
        if (v.count("KeyBytes")) {
            // The designers' iterated tables: from an all-zero key and block, Out = E(Key, In); the next
            // key is the first KeyBytes bytes of In || Key and the next In is Out.
            SCOPED_TRACE("KeyBytes " + v.at("KeyBytes"));
            const std::size_t KeyBytes = std::stoul(v.at("KeyBytes"));
            std::string key(KeyBytes, '\0'), in(BS, '\0');
            // Only the first and last steps have published values to compare, but an error in
            // between still shows, because every output feeds the following steps and so reaches
            // step 49.
            for (int step = 1; step <= 49; ++step) {
                const std::string out = EncryptUnder(*c, key, int32_t(KeyBytes * 8), in);
                if (step == 1 || step == 49) {
                    EXPECT_EQ(ToHex(out), v.at("Step" + std::to_string(step)));
                }
                // Must come before in is replaced, as it needs the old input. With 16-byte blocks
                // and 24 key bytes, the new key is the 16 bytes of in followed by the first 8
                // bytes of the old key.
                key = (in + key).substr(0, KeyBytes);
                in = out;
            }
            continue;
        }
        SCOPED_TRACE("Key " + v.at("Key"));
        const std::string key = FromHex(v.at("Key")), in = FromHex(v.at("In")), out = FromHex(v.at("Out"));
        EXPECT_EQ(ToHex(EncryptUnder(*c, key, int32_t(key.size() * 8), in)), ToHex(out));
        std::string back(out.size(), '\0');
        // EncryptUnder left c keyed with this record's key, so no further Init is needed before
        // decrypting.
        c->DecryptECB(out.data(), back.data());
        EXPECT_EQ(ToHex(back), ToHex(in));
        std::string inplace = in;
        c->EncryptECB(inplace.data(), inplace.data());
        EXPECT_EQ(ToHex(inplace), ToHex(out));
        c->DecryptECB(inplace.data(), inplace.data());
        EXPECT_EQ(ToHex(inplace), ToHex(in));
    }
}

TEST_P(CipherSuite, IdentityStandsAndTheComponentIsRegistered) {
    auto fresh = Make<TDCP_blockcipher>(Entry);
    // The three setters get foreign values and must have no effect; the getters below still have
    // to return what the registry entry says.
    fresh->SetAlgorithm("other");
    fresh->SetBlockSize(1);
    fresh->SetMaxKeySize(1);
    EXPECT_EQ(fresh->Algorithm(), Entry.Algorithm);
    EXPECT_EQ(fresh->BlockSize(), Entry.BlockBits);
    EXPECT_EQ(fresh->MaxKeySize(), Entry.MaxKeyBits);
    EXPECT_EQ(fresh->ID(), Entry.Id);
    EXPECT_FALSE(fresh->Initialized());

    ExpectRegisteredComponent(Entry);
}

TEST_P(CipherSuite, KeySizesAcceptedAndRefusedWithTheirTexts) {
    const std::string block = Bytes(BS, 1);
    for (int32_t bits = 8; bits <= Entry.MaxKeyBits; bits += 8) {
        SCOPED_TRACE(bits);
        // Only the first bits / 8 bytes of the buffer are key.
        std::string a = Bytes(64, 2), b = a;
        // The 64-byte buffers hold keys of up to 512 bits. A cipher with a larger MaxKeyBits would
        // need longer ones, or the fill would start past the end.
        std::fill(b.begin() + bits / 8, b.end(), '\xAA');
        const std::string out = EncryptUnder(*c, a, bits, block);
        EXPECT_TRUE(c->Initialized());
        EXPECT_EQ(ToHex(EncryptUnder(*c, b, bits, block)), ToHex(out));
        std::string back(BS, '\0');
        c->DecryptECB(out.data(), back.data());
        EXPECT_EQ(back, block);
    }
    const std::string text = std::string(Entry.Prefix) + ": Invalid key size - ";
    // Covers zero, negative, fractional-byte and oversized lengths; for a 128-bit limit the last
    // three are 124, 129 and 136. Init has to refuse an oversized length before reading the key,
    // since Key holds just MaxKeyBits / 8 bytes.
    for (int32_t bits : {0, -8, 4, 12, Entry.MaxKeyBits - 4, Entry.MaxKeyBits + 1, Entry.MaxKeyBits + 8}) {
        SCOPED_TRACE(bits);
        // A refused size leaves even a keyed cipher uninitialised and wiped.
        c->Init(Key.data(), Entry.MaxKeyBits, nullptr);
        ExpectRefused([&] { c->Init(Key.data(), bits, nullptr); }, text + std::to_string(bits));
        EXPECT_FALSE(c->Initialized());
        EXPECT_EQ(IV(), std::string(BS, '\xFF'));
        ExpectRefused([&] { Ecb(block); }, std::string(Entry.Prefix) + ": Not initialized");
    }
}

TEST_P(CipherSuite, KeyRule) {
    const std::string block = Bytes(BS, 3);
    auto other = Make<TDCP_blockcipher>(Entry);
    // Keys two separate objects, so nothing left from the first key can make the second agree.
    // True needs both the encrypted block and the derived IV to match; one difference is enough
    // for false.
    const auto same = [&](const std::string& a, int32_t aBits, const std::string& b, int32_t bBits) {
        const std::string x = EncryptUnder(*c, a, aBits, block), y = EncryptUnder(*other, b, bBits, block);
        return x == y && IV() == std::string(other->GetIV().begin(), other->GetIV().end());
    };
    const int32_t maxBytes = Entry.MaxKeyBits / 8;
    // The longest key is used to its last byte.
    std::string full = Bytes(std::size_t(maxBytes), 4), changed = full;
    changed.back() ^= 1;
    EXPECT_FALSE(same(full, Entry.MaxKeyBits, changed, Entry.MaxKeyBits));

    if (Entry.Keys.Extension == KeyRule::Cyclic) {
        // A key repeated cyclically fills the schedule the same way when it is written out twice:
        // 5 bytes given as 40 bits must equal the same 5 bytes doubled and given as 80 bits.
        // maxBytes / 2 is the longest key whose doubled form still fits.
        for (int32_t n : {1, 5, maxBytes / 2}) {
            const std::string k = Bytes(std::size_t(n), n);
            EXPECT_TRUE(same(k, n * 8, k + k, n * 16)) << n << " bytes repeated";
        }
        return;
    }
    int checked = 0;
    for (int32_t n = Entry.Keys.FromBits / 8; n < maxBytes; ++n) {
        int32_t padded = 0;
        // Takes the first listed size that can hold n bytes, so PadsTo must be in ascending order.
        // With sizes 128, 192 and 256, a 17-byte key (136 bits) pads to 192, which means seven
        // zero bytes are added.
        for (int32_t p : Entry.Keys.PadsTo)
            if (p >= n * 8 && padded == 0) padded = p;
        ASSERT_NE(padded, 0) << "PadsTo ends below the largest key";
        // A key that already has a listed size gets no padding and would be compared with itself.
        if (padded == n * 8) continue;
        SCOPED_TRACE(std::to_string(n) + " bytes against " + std::to_string(padded) + " bits");
        std::string k = Bytes(std::size_t(n), n), zeros = k + std::string(std::size_t(padded / 8 - n), '\0');
        EXPECT_TRUE(same(k, n * 8, zeros, padded));
        // Flipping one bit of the real key must break the match, which shows that the equality
        // above does not come from key bytes being ignored.
        zeros[0] ^= 1;
        EXPECT_FALSE(same(k, n * 8, zeros, padded));
        ++checked;
    }
    // Fails if the rule's bounds made the loop skip every length, since nothing would then have
    // been tested.
    EXPECT_GT(checked, 0);
}

TEST_P(CipherSuite, EcbBlocksMatchSingleBlocksAtEveryBatchSize) {
    for (std::size_t n : BlockCounts) {
        SCOPED_TRACE(n);
        const std::string plain = Bytes(n * BS, int(n));
        std::string single;
        // ECB blocks do not depend on each other, so single-block calls joined in order are the
        // reference for any batch size.
        for (std::size_t b = 0; b < n; ++b) single += Ecb(plain.substr(b * BS, BS));
        std::string bulk(plain.size(), '\0');
        c->EncryptECBBlocks(plain.data(), bulk.data(), n);
        EXPECT_EQ(ToHex(bulk), ToHex(single));
        std::string inplace = plain;
        c->EncryptECBBlocks(inplace.data(), inplace.data(), n);
        EXPECT_EQ(inplace, single);
        c->DecryptECBBlocks(inplace.data(), inplace.data(), n);
        EXPECT_EQ(inplace, plain);
        // Single-block ECB in place too.
        std::string one = plain.substr(0, BS);
        c->EncryptECB(one.data(), one.data());
        EXPECT_EQ(one, single.substr(0, BS));
        c->DecryptECB(one.data(), one.data());
        EXPECT_EQ(one, plain.substr(0, BS));
    }
}

TEST_P(CipherSuite, CbcChainsWholeBlocksAndXorsTheTail) {
    for (std::size_t n : BlockCounts) {
        for (std::size_t tail : {std::size_t(0), std::size_t(1), BS - 1}) {
            SCOPED_TRACE(std::to_string(n) + " blocks + " + std::to_string(tail));
            c->Reset();
            const std::string plain = Bytes(n * BS + tail, int(n + tail));
            std::string expected, prev = IV();
            for (std::size_t b = 0; b < n; ++b) {
                // The CBC step: the plain block is XORed with the previous cipher block, or the IV
                // for the first, and then encrypted.
                prev = Ecb(Xor(plain.substr(b * BS, BS), prev, BS));
                expected += prev;
            }
            // The tail is masked with the encryption of the last cipher block, so the output is as
            // long as the input. With 16-byte blocks, n = 2 and tail = 1, byte 32 is XORed with
            // the first byte of that encryption.
            expected += Xor(plain.substr(n * BS), Ecb(prev), tail);

            EXPECT_EQ(ToHex(Run(&TDCP_blockcipher::EncryptCBC, plain)), ToHex(expected));
            EXPECT_EQ(ToHex(LB()), ToHex(prev)) << "the tail leaves LB at the last whole block";
            // Split after the first block: the chain runs on.
            c->Reset();
            std::string split = Run(&TDCP_blockcipher::EncryptCBC, plain.substr(0, BS));
            // With one block and no tail this call gets zero bytes and must add nothing.
            split += Run(&TDCP_blockcipher::EncryptCBC, plain.substr(BS));
            EXPECT_EQ(ToHex(split), ToHex(expected));
            // Back in place.
            c->Reset();
            std::string data = expected;
            // In place is the harder case for decryption: each cipher block is overwritten by its
            // plain text, yet is still needed to unchain the block after it.
            c->DecryptCBC(data.data(), data.data(), int32_t(data.size()));
            EXPECT_EQ(ToHex(data), ToHex(plain));
            EXPECT_EQ(ToHex(LB()), ToHex(prev));
        }
    }
    // Shorter than a block: the tail rule alone in both directions, LB untouched.
    c->Reset();
    const std::string iv = IV(), shortPlain = Bytes(BS - 1, 9);
    const std::string pad = Xor(shortPlain, Ecb(iv), BS - 1);
    // Both directions get the same input and must give the same output, because the tail is only
    // XORed with E(IV). No Reset is needed between them, as LB does not move.
    for (ModeCall op : {&TDCP_blockcipher::EncryptCBC, &TDCP_blockcipher::DecryptCBC}) {
        EXPECT_EQ(ToHex(Run(op, shortPlain)), ToHex(pad));
        EXPECT_EQ(LB(), iv);
    }
}

// Model: the leftmost byte of E(register) masks each byte; the register takes the cipher byte in.
// Returns the ciphertext of Plain from the IV, and leaves the final register in Reg.
std::string Cfb8Model(const std::function<std::string(const std::string&)>& Ecb, std::string& Reg,
                      const std::string& Plain) {
    std::string cipher;
    for (char ch : Plain) {
        const char out = char(ch ^ Ecb(Reg)[0]);
        // The oldest byte leaves at the front and the cipher byte enters at the back: an 8-byte
        // register 00 01 .. 07 with cipher byte AA becomes 01 .. 07 AA.
        Reg = Reg.substr(1) + out;
        cipher.push_back(out);
    }
    return cipher;
}

TEST_P(CipherSuite, Cfb8ShiftsCipherBytesThroughTheBlockAcrossCalls) {
    const std::string plain = Bytes(3 * BS * 8 + 5, 6);
    std::string reg = IV();
    // The model encrypts with c itself but keeps its own register in reg, so c still stands at the
    // IV for the run below. Afterwards reg holds the final register that LB must equal.
    const std::string expected = Cfb8Model([this](const std::string& b) { return Ecb(b); }, reg, plain);
    EXPECT_EQ(ToHex(Run(&TDCP_blockcipher::EncryptCFB, plain)), ToHex(expected));
    EXPECT_EQ(ToHex(LB()), ToHex(reg));

    c->Reset();
    std::string pieces;
    // Pieces of 1, 0, 50 and the remaining bytes: the stream must not depend on how the data is
    // cut, and an empty call must leave the register as it is.
    for (auto [at, n] : {std::pair<std::size_t, std::size_t>{0, 1}, {1, 0}, {1, 50}, {51, plain.size() - 51}})
        pieces += Run(&TDCP_blockcipher::EncryptCFB, plain.substr(at, n));
    EXPECT_EQ(ToHex(pieces), ToHex(expected));

    c->Reset();
    std::string data = expected;
    c->DecryptCFB(data.data(), data.data(), 30);
    c->DecryptCFB(data.data() + 30, data.data() + 30, int32_t(data.size() - 30));
    EXPECT_EQ(ToHex(data), ToHex(plain));
}

// Decryption takes its registers from the ciphertext in batches of 48 bytes, through the cores'
// interleaved lanes: calls ending inside, at and after a batch, in place and out of place, each
// leaving the register where byte-by-byte decryption leaves it.
TEST_P(CipherSuite, Cfb8DecryptsInBatchesAsByteByByte) {
    // With 8-byte blocks this is 127 bytes: two full batches of 48 and a remainder of 31, which is
    // itself more than a block.
    const std::string plain = Bytes(2 * 48 + 3 * BS + 7, 8);
    std::string reg = IV();
    const std::string cipher = Cfb8Model([this](const std::string& b) { return Ecb(b); }, reg, plain);
    // The values 0 and plain.size() make one of the two calls empty; the others put the cut next
    // to a block or batch boundary.
    for (std::size_t first : {std::size_t(0), std::size_t(1), BS - 1, BS, BS + 1, std::size_t(47),
                              std::size_t(48), std::size_t(49), std::size_t(97), plain.size()}) {
        SCOPED_TRACE(first);
        c->Reset();
        std::string out = Run(&TDCP_blockcipher::DecryptCFB, cipher.substr(0, first));
        out += Run(&TDCP_blockcipher::DecryptCFB, cipher.substr(first));
        EXPECT_EQ(ToHex(out), ToHex(plain));
        // The text is longer than a block, so the final register is simply the last BS cipher
        // bytes, however the calls were split.
        EXPECT_EQ(ToHex(LB()), ToHex(reg));

        c->Reset();
        std::string data = cipher;
        // In place, the plain bytes land on cipher bytes that later registers are built from, so
        // those must be taken before they are overwritten.
        c->DecryptCFB(data.data(), data.data(), int32_t(first));
        c->DecryptCFB(data.data() + first, data.data() + first, int32_t(data.size() - first));
        EXPECT_EQ(ToHex(data), ToHex(plain));
        EXPECT_EQ(ToHex(LB()), ToHex(reg));
    }
}

TEST_P(CipherSuite, IvIsTheEncryptionOfOnesOrTheGivenBlock) {
    // SetUp passed no IV, so Init had to derive one by encrypting a block of ones under the key.
    const std::string derived = Ecb(std::string(BS, '\xFF'));
    EXPECT_EQ(ToHex(IV()), ToHex(derived));
    EXPECT_EQ(ToHex(LB()), ToHex(derived));
    const std::string given = Bytes(BS, 8);
    // A caller's IV is used as given, without being encrypted first.
    c->Init(Key.data(), Entry.MaxKeyBits, given.data());
    EXPECT_EQ(IV(), given);
    EXPECT_EQ(LB(), given);
    // Reset starts the stream again.
    const std::string first = Run(&TDCP_blockcipher::EncryptCFB, Bytes(10, 1));
    // Moves the register further in another mode, so that Reset has to undo the work of both.
    Run(&TDCP_blockcipher::EncryptCBC, Bytes(3 * BS, 2));
    c->Reset();
    EXPECT_EQ(Run(&TDCP_blockcipher::EncryptCFB, Bytes(10, 1)), first);
}

TEST_P(CipherSuite, BurnWipesWithOnesAndEveryDataOperationRefuses) {
    const std::string block = Bytes(BS, 1), before = Ecb(block);
    c->Burn();
    EXPECT_FALSE(c->Initialized());
    EXPECT_EQ(IV(), std::string(BS, '\xFF'));
    EXPECT_EQ(LB(), std::string(BS, '\xFF'));
    uint8_t buf[32] = {};
    const std::vector<std::function<void()>> ops = {
        [&] { c->EncryptECB(buf, buf); },          [&] { c->DecryptECB(buf, buf); },
        [&] { c->EncryptCBC(buf, buf, 16); },      [&] { c->DecryptCBC(buf, buf, 16); },
        [&] { c->EncryptCFB(buf, buf, 16); },      [&] { c->DecryptCFB(buf, buf, 16); },
        [&] { c->EncryptECBBlocks(buf, buf, 2); }, [&] { c->DecryptECBBlocks(buf, buf, 2); },
    };
    for (const auto& op : ops) ExpectRefused(op, std::string(Entry.Prefix) + ": Not initialized");
    // Unlike the data operations, Reset and a second Burn are accepted without a key, so clean-up
    // code need not ask whether the cipher was keyed.
    EXPECT_NO_THROW(c->Reset());
    EXPECT_NO_THROW(c->Burn());
    // Burning is not final: the same key must bring back the same cipher, so Burn may not wipe any
    // constant that keying depends on.
    c->Init(Key.data(), Entry.MaxKeyBits, nullptr);
    EXPECT_EQ(Ecb(block), before);
}

TEST_P(CipherSuite, InitStrKeysWithTheSha1DigestOfThePassphrase) {
    const struct {
        const char* Passphrase;
        const char* Digest;
    } cases[] = {{"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
                 {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"}};
    auto direct = Make<TDCP_blockcipher>(Entry);
    const std::string block = Bytes(BS, 7);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Passphrase);
        const std::string digest = FromHex(k.Digest);
        // The digest has 160 bits, so a cipher with a smaller limit takes just its leading bytes:
        // 16 of the 20 for a 128-bit maximum. Larger limits still get a 160-bit key.
        const std::string expected =
            EncryptUnder(*direct, digest, std::min(Entry.MaxKeyBits, int32_t(160)), block);
        c->InitStr(k.Passphrase);
        EXPECT_EQ(ToHex(IV()), ToHex(direct->GetIV().data(), BS));
        EXPECT_EQ(ToHex(Ecb(block)), ToHex(expected));
    }
}

// Creates one instance of every test for each cipher in the registry, so a newly registered cipher
// is covered without a change here.
INSTANTIATE_TEST_SUITE_P(Registered, CipherSuite, ::testing::ValuesIn(Registered(AlgorithmKind::Cipher)),
                         EntryName);

}  // namespace
