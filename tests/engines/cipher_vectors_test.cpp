// Published known-answer vectors of the block ciphers, one generic test over the vector files.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engines/cast128.h"
#include "engines/gost.h"
#include "engines/idea.h"
#include "engines/misty1.h"
#include "engines/rijndael.h"
#include "engines/twofish.h"
#include "support/vectors.h"

using namespace qmxtest;

namespace {

struct VectorFile {
    const char* File;
    std::function<std::unique_ptr<TDCP_blockcipher>()> Make;
};

const VectorFile Files[] = {
    {"cast128.vec", [] { return std::make_unique<TDCP_cast128>(); }},
    {"gost.vec", [] { return std::make_unique<TDCP_gost>(); }},
    {"idea.vec", [] { return std::make_unique<TDCP_idea>(); }},
    {"rijndael.vec", [] { return std::make_unique<TDCP_rijndael>(); }},
    {"twofish.vec", [] { return std::make_unique<TDCP_twofish>(); }},
    {"misty1.vec", [] { return std::make_unique<TDCP_misty1>(); }},
};

std::string Encrypt(TDCP_blockcipher& c, const std::string& Key, const std::string& In) {
    c.Init(Key.data(), int32_t(Key.size() * 8), nullptr);
    std::string out(In.size(), '\0');
    c.EncryptECB(In.data(), out.data());
    return out;
}

// Reverses the bytes of each 4-byte half: the RFC form of a MISTY1 block against the component's
// little-endian halves.
std::string ReverseHalves(std::string b) {
    for (std::size_t i = 0; i < b.size(); i += 4) std::reverse(b.begin() + long(i), b.begin() + long(i) + 4);
    return b;
}

// Key, In, Out: both directions, and in place.
void CheckKnownAnswer(TDCP_blockcipher& c, const std::string& Key, const std::string& In,
                      const std::string& Out) {
    EXPECT_EQ(ToHex(Encrypt(c, Key, In)), ToHex(Out));
    std::string back(Out.size(), '\0');
    c.DecryptECB(Out.data(), back.data());
    EXPECT_EQ(ToHex(back), ToHex(In));
    std::string inplace = In;
    c.EncryptECB(inplace.data(), inplace.data());
    EXPECT_EQ(ToHex(inplace), ToHex(Out));
    c.DecryptECB(inplace.data(), inplace.data());
    EXPECT_EQ(ToHex(inplace), ToHex(In));
}

// The designers' iterated tables: from an all-zero key and block, Out = E(Key, In); the next key is
// the first KeyBytes bytes of In || Key and the next In is Out.
void CheckIterated(TDCP_blockcipher& c, std::size_t KeyBytes, const std::string& Step1,
                   const std::string& Step49) {
    const std::size_t BS = std::size_t(c.BlockSize() / 8);
    std::string key(KeyBytes, '\0'), in(BS, '\0');
    for (int step = 1; step <= 49; ++step) {
        const std::string out = Encrypt(c, key, in);
        if (step == 1) {
            EXPECT_EQ(ToHex(out), Step1);
        } else if (step == 49) {
            EXPECT_EQ(ToHex(out), Step49);
        }
        key = (in + key).substr(0, KeyBytes);
        in = out;
    }
}

class CipherVectors : public ::testing::TestWithParam<VectorFile> {};

TEST_P(CipherVectors, PublishedResults) {
    const auto records = LoadVectors(GetParam().File);
    ASSERT_FALSE(records.empty());
    for (const auto& v : records) {
        auto c = GetParam().Make();
        if (v.count("KeyBytes")) {
            SCOPED_TRACE("KeyBytes " + v.at("KeyBytes"));
            CheckIterated(*c, std::stoul(v.at("KeyBytes")), v.at("Step1"), v.at("Step49"));
            continue;
        }
        SCOPED_TRACE("Key " + v.at("Key"));
        const std::string key = FromHex(v.at("Key"));
        CheckKnownAnswer(*c, key, FromHex(v.at("In")), FromHex(v.at("Out")));
        if (v.count("RfcIn")) {
            const std::string rfcIn = FromHex(v.at("RfcIn")), rfcOut = FromHex(v.at("RfcOut"));
            EXPECT_NE(ToHex(Encrypt(*c, key, rfcIn)), ToHex(rfcOut)) << "halves must be little-endian";
            EXPECT_EQ(ToHex(ReverseHalves(Encrypt(*c, key, ReverseHalves(rfcIn)))), ToHex(rfcOut));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, CipherVectors, ::testing::ValuesIn(Files), [](const auto& info) {
    std::string name = info.param.File;
    return name.substr(0, name.find('.'));
});

}  // namespace
