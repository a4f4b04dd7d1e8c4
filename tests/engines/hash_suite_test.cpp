// The suite every registered hash runs: its published vectors (and those around the padding limits),
// updates split at every padding boundary, identity, and the state rules of Init, Update and Final.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "base/exception.h"
#include "registered.h"
#include "support/vectors.h"

using namespace qmx;
using namespace qmxtest;

namespace {

class HashSuite : public ::testing::TestWithParam<const AlgorithmEntry*> {
protected:
    void SetUp() override {
        h = Make<TDCP_hash>(Entry);
        ASSERT_NE(h, nullptr);
    }

    std::string Final() {
        uint8_t digest[32];
        const std::size_t size = std::size_t(h->HashSize() / 8);
        h->Final(digest);
        return ToHex(digest, size);
    }
    // Message fed in parts of the given sizes (cut short at its end), then the rest.
    std::string Digest(const std::string& Message, std::initializer_list<std::size_t> Parts = {}) {
        return DigestInParts(*h, Message, Parts);
    }

    const AlgorithmEntry& Entry = *GetParam();
    const std::size_t B = std::size_t(Entry.BlockBits / 8);
    std::unique_ptr<TDCP_hash> h;
};

// Each vector whole, and in parts that leave a partial block waiting, complete it, pass whole blocks
// and nothing at all.
TEST_P(HashSuite, PublishedVectorsWholeAndInParts) {
    const auto records = LoadVectors(Entry.Vectors);
    ASSERT_FALSE(records.empty());
    bool fullBlock = false, nearTheEnd = false;
    for (const auto& v : records) {
        const std::string m = MessageOf(v.at("Message"));
        SCOPED_TRACE(v.at("Message") + (v.count("Bits") ? " at " + v.at("Bits") : ""));
        h->SetHashSize(v.count("Bits") ? std::stoi(v.at("Bits")) : Entry.DigestBits);
        ASSERT_EQ(std::to_string(h->HashSize()),
                  v.count("Bits") ? v.at("Bits") : std::to_string(Entry.DigestBits));
        EXPECT_EQ(Digest(m), v.at("Digest"));
        EXPECT_EQ(Digest(m, {1, B - 1, B, 0, 2 * B + 2, 7}), v.at("Digest"));
        EXPECT_EQ(Digest(m, {3, 5, B + 3}), v.at("Digest"));
        fullBlock |= m.size() == B;
        nearTheEnd |= m.size() < B && m.size() + 16 > B;
    }
    // The vectors pin the padding limits: a message that fills a block, and one that ends within the
    // trailer's reach of a block's end.
    EXPECT_TRUE(fullBlock);
    EXPECT_TRUE(nearTheEnd);
}

TEST_P(HashSuite, SplitUpdatesAtEveryLengthAroundThePaddingLimits) {
    const std::string m = MessageOf("700 bytes (i * 7) mod 256");
    for (std::size_t n = 0; n <= 2 * B + 1; ++n) {
        const std::string part = m.substr(0, n);
        const std::string whole = Digest(part);
        ASSERT_EQ(Digest(part, {n / 2}), whole) << n;
        h->Init();
        for (char ch : part) h->Update(&ch, 1);
        h->Update(part.data(), 0);
        ASSERT_EQ(Final(), whole) << n << " byte by byte";
    }
}

TEST_P(HashSuite, IdentityStandsAndTheComponentIsRegistered) {
    h->SetAlgorithm("other");
    EXPECT_EQ(h->Algorithm(), Entry.Algorithm);
    EXPECT_EQ(h->ID(), Entry.Id);
    EXPECT_EQ(h->HashSize(), Entry.DigestBits);
    EXPECT_FALSE(h->Initialized());

    ExpectRegisteredComponent(Entry);
}

TEST_P(HashSuite, UpdateAndFinalNeedInitAndFinalBurns) {
    const std::string text = std::string(Entry.Prefix) + ": Not initialized";
    uint8_t digest[32] = {};
    const auto refused = [&](const std::function<void()>& call) {
        try {
            call();
            ADD_FAILURE() << "an uninitialised hash must raise";
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
    };
    refused([&] { h->Update(digest, 1); });
    refused([&] { h->Final(digest); });

    const std::string empty = Digest("");
    EXPECT_FALSE(h->Initialized());
    refused([&] { h->Final(digest); });
    EXPECT_EQ(h->HashSize(), Entry.DigestBits) << "Final burns the state, not the size";

    // Init starts again whatever was fed; Burn ends a run.
    h->Init();
    h->UpdateStr("left over");
    h->Init();
    EXPECT_EQ(Final(), empty);
    h->Init();
    h->Burn();
    EXPECT_FALSE(h->Initialized());
    refused([&] { h->Update(digest, 1); });
}

INSTANTIATE_TEST_SUITE_P(Registered, HashSuite, ::testing::ValuesIn(Registered(AlgorithmKind::Hash)),
                         EntryName);

}  // namespace
