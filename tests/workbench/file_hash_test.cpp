#include "workbench/file_hash.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engines/sha1.h"

TEST(HashText, DollarAndUpperCaseDigestAcrossChunkBoundaries) {
    const struct {
        std::string Data;
        const char* Text;
    } Cases[] = {
        {"", "$DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {"abc", "$A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {std::string(8192, 'a'),
         "$2727756CFEE3FBFE24BF5650123FD7743D7B3465"},  // a full chunk, then an empty read
        {std::string(8193, 'a'), "$3F5034A3C8446BC1F2F20EA05B5442C20B770161"},
    };
    TDCP_sha1 Hash;  // one object for every run, as the workbench keeps its own
    for (const auto& c : Cases) {
        std::istringstream In(c.Data);
        EXPECT_EQ(HashText(Hash, In), c.Text) << c.Data.size() << " bytes";
        EXPECT_FALSE(Hash.Initialized());
    }
}
