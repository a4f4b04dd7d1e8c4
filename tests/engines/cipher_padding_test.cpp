// Short keys are zero-padded: a key of n bytes behaves exactly as the key of Padded bytes made of it
// and zero bytes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engines/cast128.h"
#include "engines/gost.h"
#include "engines/idea.h"
#include "engines/misty1.h"
#include "engines/rijndael.h"
#include "engines/twofish.h"
#include "support/vectors.h"

namespace {

struct PaddingCase {
    const char* Cipher;
    std::function<std::unique_ptr<TDCP_blockcipher>()> Make;
    int Bytes, Padded;
};

const PaddingCase Cases[] = {
    // CAST-128 only from 11 bytes: up to 10 bytes the length also chooses 12 rounds.
    {"Cast128", [] { return std::make_unique<TDCP_cast128>(); }, 11, 16},
    {"Gost", [] { return std::make_unique<TDCP_gost>(); }, 1, 32},
    {"Gost", [] { return std::make_unique<TDCP_gost>(); }, 20, 32},
    {"IDEA", [] { return std::make_unique<TDCP_idea>(); }, 1, 16},
    {"IDEA", [] { return std::make_unique<TDCP_idea>(); }, 10, 16},
    {"Rijndael", [] { return std::make_unique<TDCP_rijndael>(); }, 1, 16},
    {"Rijndael", [] { return std::make_unique<TDCP_rijndael>(); }, 17, 24},
    {"Rijndael", [] { return std::make_unique<TDCP_rijndael>(); }, 20, 24},
    {"Rijndael", [] { return std::make_unique<TDCP_rijndael>(); }, 25, 32},
    {"Twofish", [] { return std::make_unique<TDCP_twofish>(); }, 1, 16},
    {"Twofish", [] { return std::make_unique<TDCP_twofish>(); }, 17, 24},
    {"Twofish", [] { return std::make_unique<TDCP_twofish>(); }, 20, 24},
    {"Twofish", [] { return std::make_unique<TDCP_twofish>(); }, 25, 32},
    {"Misty1", [] { return std::make_unique<TDCP_misty1>(); }, 1, 16},
    {"Misty1", [] { return std::make_unique<TDCP_misty1>(); }, 9, 16},
};

std::string Encrypt(TDCP_blockcipher& c, const uint8_t* Key, int Bytes, const std::string& In) {
    c.Init(Key, Bytes * 8, nullptr);
    std::string out(In.size(), '\0');
    c.EncryptECB(In.data(), out.data());
    return out;
}

TEST(CipherPadding, ShortKeyEqualsZeroPaddedKey) {
    const std::string block = qmxtest::FromHex("00112233445566778899AABBCCDDEEFF");
    for (const auto& p : Cases) {
        SCOPED_TRACE(std::string(p.Cipher) + " " + std::to_string(p.Bytes));
        uint8_t key[32] = {};
        for (int i = 0; i < p.Bytes; ++i) key[i] = uint8_t(0x80 + 7 * i);
        auto a = p.Make(), b = p.Make();
        const std::string in = block.substr(0, std::size_t(a->BlockSize() / 8));
        const std::string viaShort = Encrypt(*a, key, p.Bytes, in);
        EXPECT_EQ(qmxtest::ToHex(viaShort), qmxtest::ToHex(Encrypt(*b, key, p.Padded, in)));
        // The IVs derived from the two keys agree as well, and differ from those of another key.
        EXPECT_TRUE(std::equal(a->GetIV().begin(), a->GetIV().end(), b->GetIV().begin()));
        key[0] ^= 1;
        EXPECT_NE(qmxtest::ToHex(viaShort), qmxtest::ToHex(Encrypt(*b, key, p.Padded, in)));
    }
}

}  // namespace
