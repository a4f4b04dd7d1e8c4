// Key sizes every cipher accepts and refuses, with the exact refusal messages; one table for all.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engines/exception.h"
#include "engines/misty1.h"
#include "engines/rijndael.h"
#include "engines/twofish.h"

namespace {

struct KeySizeCase {
    const char* Cipher;
    std::function<std::unique_ptr<TDCP_blockcipher>()> Make;
    int32_t Bits;
    const char* Message;  // nullptr: accepted
};

const KeySizeCase Cases[] = {
    // Rijndael: 1..32 bytes; the round count steps at 17 and 25 bytes.
    {"Rijndael", [] { return std::make_unique<TDCP_rijndael>(); }, 8, nullptr},
    {"Rijndael", [] { return std::make_unique<TDCP_rijndael>(); }, 128, nullptr},
    {"Rijndael", [] { return std::make_unique<TDCP_rijndael>(); }, 136, nullptr},
    {"Rijndael", [] { return std::make_unique<TDCP_rijndael>(); }, 160, nullptr},
    {"Rijndael", [] { return std::make_unique<TDCP_rijndael>(); }, 200, nullptr},
    {"Rijndael", [] { return std::make_unique<TDCP_rijndael>(); }, 256, nullptr},
    {"Rijndael", [] { return std::make_unique<TDCP_rijndael>(); }, 264, "Rijndael: Invalid key size - 264"},
    {"Rijndael", [] { return std::make_unique<TDCP_rijndael>(); }, 0, "Rijndael: Invalid key size - 0"},
    {"Rijndael", [] { return std::make_unique<TDCP_rijndael>(); }, 12, "Rijndael: Invalid key size - 12"},
    {"Rijndael", [] { return std::make_unique<TDCP_rijndael>(); }, -8, "Rijndael: Invalid key size - -8"},
    // Twofish: 1..32 bytes, padded to 128, 192 or 256 bits.
    {"Twofish", [] { return std::make_unique<TDCP_twofish>(); }, 8, nullptr},
    {"Twofish", [] { return std::make_unique<TDCP_twofish>(); }, 136, nullptr},
    {"Twofish", [] { return std::make_unique<TDCP_twofish>(); }, 160, nullptr},
    {"Twofish", [] { return std::make_unique<TDCP_twofish>(); }, 200, nullptr},
    {"Twofish", [] { return std::make_unique<TDCP_twofish>(); }, 256, nullptr},
    {"Twofish", [] { return std::make_unique<TDCP_twofish>(); }, 264, "Twofish: Invalid key size - 264"},
    {"Twofish", [] { return std::make_unique<TDCP_twofish>(); }, 0, "Twofish: Invalid key size - 0"},
    {"Twofish", [] { return std::make_unique<TDCP_twofish>(); }, 4, "Twofish: Invalid key size - 4"},
    // Misty1: 1..16 bytes.
    {"Misty1", [] { return std::make_unique<TDCP_misty1>(); }, 8, nullptr},
    {"Misty1", [] { return std::make_unique<TDCP_misty1>(); }, 128, nullptr},
    {"Misty1", [] { return std::make_unique<TDCP_misty1>(); }, 136, "Misty1: Invalid key size - 136"},
    {"Misty1", [] { return std::make_unique<TDCP_misty1>(); }, 0, "Misty1: Invalid key size - 0"},
    {"Misty1", [] { return std::make_unique<TDCP_misty1>(); }, 12, "Misty1: Invalid key size - 12"},
};

TEST(CipherKeySizes, AcceptedAndRefused) {
    uint8_t Key[64];
    for (int i = 0; i < 64; ++i) Key[i] = uint8_t(0xA5 ^ i);
    const uint8_t Block[16] = {};
    uint8_t Out[16];
    for (const auto& c : Cases) {
        SCOPED_TRACE(std::string(c.Cipher) + " " + std::to_string(c.Bits));
        auto cipher = c.Make();
        // Keyed first, so a refusal also shows that the earlier key is gone.
        cipher->Init(Key, 8, nullptr);
        if (!c.Message) {
            EXPECT_NO_THROW(cipher->Init(Key, c.Bits, nullptr));
            EXPECT_TRUE(cipher->Initialized());
            continue;
        }
        try {
            cipher->Init(Key, c.Bits, nullptr);
            ADD_FAILURE() << "size accepted";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
        EXPECT_FALSE(cipher->Initialized());
        try {
            cipher->EncryptECB(Block, Out);
            ADD_FAILURE() << "refused key left the cipher usable";
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), std::string(c.Cipher) + ": Not initialized");
        }
    }
}

}  // namespace
