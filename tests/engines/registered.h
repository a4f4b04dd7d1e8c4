// The registered algorithms as test parameters: every suite instantiated over these runs for each
// algorithm of the list, so a new one cannot miss it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engines/algorithms.h"
#include "engines/registry.h"
#include "support/vectors.h"

namespace qmxtest {

using namespace qmx;  // the registry and its components

inline std::vector<const AlgorithmEntry*> Registered(AlgorithmKind Kind) {
    std::vector<const AlgorithmEntry*> found;
    for (const auto& e : Registry)
        if (e.Kind == Kind) found.push_back(&e);
    return found;
}

// A fresh object of the entry's class, without an owner.
template <class T>
std::unique_ptr<T> Make(const AlgorithmEntry& Entry) {
    return std::unique_ptr<T>(dynamic_cast<T*>(Entry.Create(nullptr)));
}

// The digest of Message in hexadecimal: h initialised, fed parts of the given sizes (cut short at the
// message's end), then the rest as a string, and finalised.
inline std::string DigestInParts(TDCP_hash& h, const std::string& Message,
                                 std::initializer_list<std::size_t> Parts = {}) {
    h.Init();
    std::size_t at = 0;
    for (std::size_t n : Parts) {
        n = std::min(n, Message.size() - at);
        h.Update(Message.data() + at, int32_t(n));
        at += n;
    }
    h.UpdateStr(Message.substr(at));
    std::vector<uint8_t> digest(std::size_t(h.HashSize() / 8));
    h.Final(digest.data());
    return ToHex(digest.data(), digest.size());
}

// The test name suffix: the Algorithm text, letters and digits only.
inline std::string EntryName(const ::testing::TestParamInfo<const AlgorithmEntry*>& Info) {
    std::string name;
    for (const char* p = Info.param->Algorithm; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name.push_back(*p);
    return name;
}

// The form's set of components holds the entry's object under its component name, found by its
// Algorithm in any letter case and only among its own kind.
inline void ExpectRegisteredComponent(const AlgorithmEntry& Entry) {
    TComponent owner(nullptr);
    CreateAlgorithmComponents(owner);
    std::string upper = Entry.Algorithm;
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    const bool cipher = Entry.Kind == AlgorithmKind::Cipher;
    TComponent* found = cipher ? static_cast<TComponent*>(FindCipher(owner, upper)) : FindHash(owner, upper);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Name, Entry.Component);
    EXPECT_EQ(cipher ? static_cast<TComponent*>(FindHash(owner, Entry.Algorithm))
                     : FindCipher(owner, Entry.Algorithm),
              nullptr);
}

}  // namespace qmxtest
