// What RIPEMD-160 and HAVAL share: split updates, and the state rules of Init, Update and Final.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engines/exception.h"
#include "engines/haval.h"
#include "engines/rmd160.h"
#include "hash_digest.h"

using namespace qmxtest;

namespace {

struct HashCase {
    std::function<std::unique_ptr<TDCP_hash>()> make;
    const char* notInitialized;
    const char* digestOf700;  // of SevenHundredBytes(), from another implementation
    std::initializer_list<std::size_t> parts1, parts2;
};

const HashCase Cases[] = {
    {[] { return std::make_unique<TDCP_rmd160>(); },
     "RMD160: Not initialized",
     "F123C617FF2FD9D35D6CF8707B30E8F63D3EC16D",
     {1, 63, 64, 0, 130, 7},
     {3, 5, 120}},
    {[] { return std::make_unique<TDCP_haval>(); },
     "Haval: Not initialized",
     "1C8213EAC13B02DAC675E34E2B5684ECDC3B51DBC2BE91925C257D6C3BE1651F",
     {1, 127, 128, 0, 200, 9},
     {5, 117, 3}},
};

}  // namespace

TEST(HashState, SplitUpdatesGiveTheDigestOfTheWhole) {
    // Parts that leave a partial block waiting, complete it, pass whole blocks and nothing at all.
    const std::string Message = SevenHundredBytes();
    for (const auto& c : Cases) {
        auto Hash = c.make();
        EXPECT_EQ(DigestHex(*Hash, Message), c.digestOf700);
        EXPECT_EQ(DigestInPartsHex(*Hash, Message, c.parts1), c.digestOf700);
        EXPECT_EQ(DigestInPartsHex(*Hash, Message, c.parts2), c.digestOf700);
    }
}

TEST(HashState, UpdateAndFinalNeedInit) {
    for (const auto& c : Cases) {
        auto Hash = c.make();
        uint8_t Digest[32] = {};
        for (auto Call : std::initializer_list<std::function<void()>>{[&] { Hash->Update(Digest, 1); },
                                                                      [&] { Hash->Final(Digest); }}) {
            try {
                Call();
                ADD_FAILURE() << "an uninitialised hash must raise";
            } catch (const Exception& e) {
                EXPECT_STREQ(e.what(), c.notInitialized);
            }
        }
        Hash->Init();
        Hash->Final(Digest);
        EXPECT_FALSE(Hash->Initialized());
        EXPECT_THROW(Hash->Final(Digest), Exception);  // Final burns
    }
}
