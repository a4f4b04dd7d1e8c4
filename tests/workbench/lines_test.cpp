/*
 * Pins how text is cut at LF, CRLF and lone CR, and how joined lines end so that cutting them
 * again gives the same list.
 */
#include "workbench/lines.h"

#include <gtest/gtest.h>

using namespace qmx::workbench;

using Lines = std::vector<std::string>;

TEST(SplitLines, EveryKindOfBreak) {
    const struct {
        std::string Text;
        Lines Expected;
    } Cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\n", {"a"}},  // a final break adds no empty line
        {"a\r\n", {"a"}},
        {"\n", {""}},
        {"a\n\nb\n\n", {"a", "", "b", ""}},
        {"a\n\r\nb", {"a", "", "b"}},  // LF then CRLF: two breaks
        {"a\r\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {std::string("\0\xE9\n\xFF", 4), {std::string("\0\xE9", 2), "\xFF"}},
    };
    for (const auto& c : Cases) EXPECT_EQ(SplitLines(c.Text), c.Expected) << testing::PrintToString(c.Text);
}

TEST(JoinLines, EndsEveryLineAndSplitsBack) {
    EXPECT_EQ(JoinLines({}, "\r\n"), "");
    EXPECT_EQ(JoinLines({"a", "", "b"}, "\r\n"), "a\r\n\r\nb\r\n");
    // The empty string at the end survives because it gets its own break: the text is x, LF, LF,
    // yz, LF, LF, and the last LF closes an empty line.
    const Lines Some{"x", "", "yz", ""};
    EXPECT_EQ(SplitLines(JoinLines(Some, "\n")), Some);
}
