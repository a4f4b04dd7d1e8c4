// Identity of each cipher class, and its object among the workbench's algorithm components.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>

#include "engines/algorithms.h"
#include "engines/misty1.h"
#include "engines/rijndael.h"
#include "engines/twofish.h"

namespace {

// What one cipher must report about itself, sizes in bits, and the name its registered component
// must carry.
struct IdentityCase {
    std::function<std::unique_ptr<TDCP_blockcipher>()> Make;
    const char* Algorithm;
    int32_t BlockSize, MaxKeySize, ID;
    const char* ComponentName;
};

const IdentityCase Cases[] = {
    {[] { return std::make_unique<TDCP_rijndael>(); }, "Rijndael", 128, 256, 9, "DCP_rijndael1"},
    {[] { return std::make_unique<TDCP_twofish>(); }, "Twofish", 128, 256, 6, "DCP_twofish1"},
    {[] { return std::make_unique<TDCP_misty1>(); }, "Misty1", 64, 128, 11, "DCP_misty11"},
};

TEST(CipherIdentity, ValuesStandAndComponentsAreRegistered) {
    // The components belong to owner, which destroys them at the end of the test.
    TComponent owner(nullptr);
    CreateAlgorithmComponents(owner);
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Algorithm);
        auto cipher = c.Make();
        // The setters are given wrong values on purpose: the getters below must go on reporting
        // the fixed ones.
        cipher->SetAlgorithm("other");
        cipher->SetBlockSize(1);
        cipher->SetMaxKeySize(1);
        EXPECT_EQ(cipher->Algorithm(), c.Algorithm);
        EXPECT_EQ(cipher->BlockSize(), c.BlockSize);
        EXPECT_EQ(cipher->MaxKeySize(), c.MaxKeySize);
        EXPECT_EQ(cipher->ID(), c.ID);
        EXPECT_FALSE(cipher->Initialized());

        std::string upper = c.Algorithm;
        // The lookup uses the name in capitals, so it has to ignore case. The lambda takes
        // unsigned char because toupper is undefined for negative values.
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char ch) { return char(std::toupper(ch)); });
        TDCP_blockcipher* found = FindCipher(owner, upper);
        // Stops here when nothing is found, since found is dereferenced next.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->Name, c.ComponentName);
        EXPECT_EQ(found->ID(), c.ID);
    }
}

}  // namespace
