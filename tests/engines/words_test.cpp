/*
 * Tests the 32-bit rotations and the byte-wise XOR at their edges: counts of 32 and more, output
 * over an input, and empty lengths.
 */
#include "engines/words.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Rotations, ByCountModulo32) {
    // Only the end bits are set, so a left turn by 1 wraps bit 31 to bit 0 and gives 3; 33 counts
    // as 1, 255 as 31.
    const uint32_t X = 0x80000001u;
    const struct {
        uint8_t c;
        uint32_t Left, Right;
    } Cases[] = {
        {0, X, X},
        {32, X, X},
        {1, 0x00000003u, 0xC0000000u},
        {33, 0x00000003u, 0xC0000000u},
        {31, 0xC0000000u, 0x00000003u},
        {255, 0xC0000000u, 0x00000003u},
    };
    for (const auto& c : Cases) {
        EXPECT_EQ(LRot32(X, c.c), c.Left) << int(c.c);
        EXPECT_EQ(RRot32(X, c.c), c.Right) << int(c.c);
    }
}

TEST(XorBlockTest, AliasedOutputAndEmptyLengths) {
    const std::vector<uint8_t> A{0x00, 0x0F, 0xF0, 0xFF, 0x55}, B{0xFF, 0x0F, 0x0F, 0x00, 0xAA};
    const std::vector<uint8_t> Expected{0xFF, 0x00, 0xFF, 0xFF, 0xFF};
    std::vector<uint8_t> Out(5);
    XorBlock(A.data(), B.data(), Out.data(), 5);
    EXPECT_EQ(Out, Expected);

    std::vector<uint8_t> First = A, Second = B;
    XorBlock(First.data(), B.data(), First.data(), 5);
    XorBlock(A.data(), Second.data(), Second.data(), 5);
    EXPECT_EQ(First, Expected);
    EXPECT_EQ(Second, Expected);

    // Any byte written would show: the first would turn 0x00 into 0xFF.
    for (int32_t Len : {0, -1}) {
        std::vector<uint8_t> Untouched = A;
        XorBlock(A.data(), B.data(), Untouched.data(), Len);
        EXPECT_EQ(Untouched, A) << Len;
    }
}
