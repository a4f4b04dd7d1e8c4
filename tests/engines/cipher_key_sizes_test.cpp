// Accepted and refused key sizes of every block cipher, in one table.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engines/cast128.h"
#include "engines/exception.h"
#include "engines/gost.h"
#include "engines/idea.h"
#include "engines/misty1.h"
#include "engines/rijndael.h"
#include "engines/twofish.h"

namespace {

// One key size tried on one cipher. Make is a factory and not an object because an accepted size
// needs two independent ciphers for comparison.
struct KeySizeCase {
    const char* Cipher;
    std::function<std::unique_ptr<TDCP_blockcipher>()> Make;
    int32_t Bits;
    const char* Error;  // the exact message, or nullptr when the size is accepted
};

// The sizes sit on both sides of the limits: the smallest and largest accepted, the first whole
// byte above the maximum, zero, and a count that is not a multiple of 8. The message ends with the
// size as it was passed, so -8 appears as "- -8". A new cipher should get rows for the same edges.
const KeySizeCase Cases[] = {
    // CAST-128: whole bytes from 8 to 128 bits; 12 rounds up to 80 bits, 16 from 88.
    {"Cast128", [] { return std::make_unique<TDCP_cast128>(); }, 8, nullptr},
    {"Cast128", [] { return std::make_unique<TDCP_cast128>(); }, 80, nullptr},
    {"Cast128", [] { return std::make_unique<TDCP_cast128>(); }, 88, nullptr},
    {"Cast128", [] { return std::make_unique<TDCP_cast128>(); }, 128, nullptr},
    {"Cast128", [] { return std::make_unique<TDCP_cast128>(); }, 136, "Cast128: Invalid key size - 136"},
    {"Cast128", [] { return std::make_unique<TDCP_cast128>(); }, 448, "Cast128: Invalid key size - 448"},
    {"Cast128", [] { return std::make_unique<TDCP_cast128>(); }, 0, "Cast128: Invalid key size - 0"},
    {"Cast128", [] { return std::make_unique<TDCP_cast128>(); }, 20, "Cast128: Invalid key size - 20"},
    {"Cast128", [] { return std::make_unique<TDCP_cast128>(); }, 100, "Cast128: Invalid key size - 100"},
    {"Cast128", [] { return std::make_unique<TDCP_cast128>(); }, -8, "Cast128: Invalid key size - -8"},
    // GOST: 8 to 256 bits, zero-padded to eight subkeys.
    {"Gost", [] { return std::make_unique<TDCP_gost>(); }, 8, nullptr},
    {"Gost", [] { return std::make_unique<TDCP_gost>(); }, 160, nullptr},
    {"Gost", [] { return std::make_unique<TDCP_gost>(); }, 256, nullptr},
    {"Gost", [] { return std::make_unique<TDCP_gost>(); }, 264, "Gost: Invalid key size - 264"},
    {"Gost", [] { return std::make_unique<TDCP_gost>(); }, 0, "Gost: Invalid key size - 0"},
    {"Gost", [] { return std::make_unique<TDCP_gost>(); }, 100, "Gost: Invalid key size - 100"},
    // IDEA: 8 to 128 bits, zero-padded to 16 bytes.
    {"IDEA", [] { return std::make_unique<TDCP_idea>(); }, 8, nullptr},
    {"IDEA", [] { return std::make_unique<TDCP_idea>(); }, 128, nullptr},
    {"IDEA", [] { return std::make_unique<TDCP_idea>(); }, 136, "IDEA: Invalid key size - 136"},
    {"IDEA", [] { return std::make_unique<TDCP_idea>(); }, 0, "IDEA: Invalid key size - 0"},
    {"IDEA", [] { return std::make_unique<TDCP_idea>(); }, 12, "IDEA: Invalid key size - 12"},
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

// A key buffer longer than any size in the table; Fill varies the bytes past the key proper.
std::string KeyBuffer(int32_t Bits, char Fill) {
    // The buffer is 128 bytes, while the largest size in the table, 448 bits, needs 56, so even a
    // size that should be refused cannot lead to a read past the end.
    std::string k(128, Fill);
    // Writes the key proper, Bits / 8 bytes running 3, 32, 61 and so on, and leaves Fill in the
    // rest. Two buffers of equal Bits but different Fill therefore hold the same key. With Bits at
    // 0 the loop does not run and the buffer is Fill throughout.
    for (int32_t i = 0; i < Bits / 8; ++i) k[std::size_t(i)] = char(i * 29 + 3);
    return k;
}

}  // namespace

// Each row takes one of two paths. An accepted size must key the cipher, survive a round trip and
// ignore what lies behind the key; a refused one must raise the exact message and leave the cipher
// unusable.
TEST(CipherKeySizes, AcceptedAndRefused) {
    for (const auto& c : Cases) {
        SCOPED_TRACE(std::string(c.Cipher) + " " + std::to_string(c.Bits));
        auto cipher = c.Make();
        // BlockSize is in bits, so this is 8 or 16 bytes depending on the cipher.
        const std::string block(std::size_t(cipher->BlockSize() / 8), 'x');
        std::string out(block.size(), '\0'), back(block.size(), '\0');
        if (!c.Error) {
            // Only the first Bits / 8 bytes of the buffer are key.
            const std::string key = KeyBuffer(c.Bits, '\x55');
            cipher->Init(key.data(), c.Bits, nullptr);
            EXPECT_TRUE(cipher->Initialized());
            cipher->EncryptECB(block.data(), out.data());
            cipher->DecryptECB(out.data(), back.data());
            EXPECT_EQ(back, block);

            // A second cipher gets the same key bytes followed by 0xAA where the first had 0x55.
            // Equal output shows that nothing past Bits / 8 was read; for an 8-bit key, a single
            // byte may count.
            auto other = c.Make();
            const std::string otherKey = KeyBuffer(c.Bits, '\xAA');
            other->Init(otherKey.data(), c.Bits, nullptr);
            // back is free to be reused here, as the round trip has already been checked.
            other->EncryptECB(block.data(), back.data());
            EXPECT_EQ(back, out);
            // The rest of the loop body is for refused sizes only.
            continue;
        }
        // A refused size leaves even a keyed cipher uninitialised and wiped.
        const std::string good = KeyBuffer(cipher->MaxKeySize(), 0);
        // The cipher is keyed properly first. A new one is uninitialised anyway, so without this
        // step the checks below would pass even if the refusal left an old key in place.
        cipher->Init(good.data(), cipher->MaxKeySize(), nullptr);
        const std::string key = KeyBuffer(0, 0);
        try {
            cipher->Init(key.data(), c.Bits, nullptr);
            // Records the failure without ending the test, so the state checks below and the
            // remaining rows still run.
            ADD_FAILURE() << "size accepted";
        } catch (const Exception& e) {
            // Compares the text of the message; the row's Error is non-null on this path.
            EXPECT_STREQ(e.what(), c.Error);
        }
        EXPECT_FALSE(cipher->Initialized());
        // All ones is the pattern that Burn leaves, so a refused size has to wipe the IV of the
        // earlier keying and not just clear the flag.
        for (uint8_t b : cipher->GetIV()) EXPECT_EQ(b, 0xFF);
        try {
            // The refused cipher must also reject data, with a different message from the one for
            // the size.
            cipher->EncryptECB(block.data(), out.data());
            ADD_FAILURE() << "encrypted while uninitialised";
        } catch (const Exception& e) {
            // Building a std::string on one side makes this a comparison of characters and not of
            // pointers.
            EXPECT_EQ(e.what(), std::string(c.Cipher) + ": Not initialized");
        }
    }
}
