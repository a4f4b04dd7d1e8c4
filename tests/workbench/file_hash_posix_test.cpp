// File hashing against a read error that only Linux offers on demand.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "file_fixture.h"
#include "workbench/file_hash.h"

using namespace qmx;
using namespace qmx::workbench;
using namespace qmxtest;

TEST(FileHashPosix, ReadErrorNamesTheFileAndTheCause) {
    Algorithms algorithms;
    TDCP_hash& h = *FindHash(algorithms.Owner, "Haval");
    const FileResult r =
        HashFile(h, "/proc/self/mem");  // reading from address 0 fails with an input/output error
    EXPECT_EQ(r.Status, FileStatus::IoError);
    EXPECT_EQ(r.Message, "Cannot read file \"/proc/self/mem\": " + std::string(std::strerror(EIO)));
    EXPECT_EQ(r.Text, "");
    EXPECT_FALSE(h.Initialized());
}
