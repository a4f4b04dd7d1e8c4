// The self-wiping secret: what it holds after each operation, and that storage it keeps (when cleared,
// when moved from) holds no copy of the bytes. Storage it frees cannot be read back within defined
// behaviour; growth wipes it the same way before freeing it.
#include "base/secret.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

bool AllZero(const char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != 0) return false;
    return true;
}

TEST(Secret, HoldsTheBytesThroughAssignAppendAndResize) {
    qmx::Secret s("ab");
    s.push_back('c');
    s.append(std::string(40, 'd'));
    EXPECT_EQ(s, "abc" + std::string(40, 'd'));
    s.resize(2);
    EXPECT_EQ(s, "ab");
    s = std::string("plain");
    EXPECT_EQ(s.str(), "plain");
    s.assign(3, 'x');
    EXPECT_EQ(s.view(), "xxx");
    const std::string& asString = s;
    EXPECT_EQ(asString, "xxx");
    s.clear();
    EXPECT_TRUE(s.empty());
}

TEST(Secret, ClearWipesTheWholeStorage) {
    qmx::Secret s(std::string(100, 'k'));
    const char* storage = s.data();
    s.clear();
    ASSERT_EQ(s.data(), storage) << "clear keeps the storage, so it can be read back";
    EXPECT_TRUE(AllZero(storage, 100));
}

TEST(Secret, MovedFromAndPlainSourcesAreWiped) {
    for (std::size_t n : {5u, 100u}) {  // in the string's own buffer, and on the heap
        qmx::Secret a(std::string(n, 'p'));
        qmx::Secret b(std::move(a));
        EXPECT_EQ(b, std::string(n, 'p'));
        EXPECT_TRUE(a.empty());
        EXPECT_TRUE(AllZero(a.data(), std::min<std::size_t>(n, 15))) << n;

        std::string plain(n, 'q');
        b = std::move(plain);
        EXPECT_EQ(b, std::string(n, 'q'));
        EXPECT_TRUE(plain.empty());
    }
}

// Stands for a keyed cipher or hash: keyed by Init, no longer by Burn.
class TKeyed {
public:
    void Init() { fInitialized = true; }
    void Burn() { fInitialized = false; }
    bool Initialized() const { return fInitialized; }

private:
    bool fInitialized = false;
};

TEST(ScopedBurn, BurnsOnEveryWayOut) {
    TKeyed c;
    try {
        qmx::ScopedBurn burn{c};
        c.Init();
        throw std::runtime_error("way out");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(c.Initialized());
    {
        qmx::ScopedBurn burn{c};
        c.Init();
    }
    EXPECT_FALSE(c.Initialized());
}

}  // namespace
