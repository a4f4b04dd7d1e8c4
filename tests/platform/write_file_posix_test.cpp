// Writing a file the user named in a form (the request and instruction files) when the disk fills up:
// the write runs in a child process with a file-size limit. The error names the file as the user reads
// it and the cause, and no partial file takes the name.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "support/child.h"
#include "support/files.h"

namespace {

std::vector<std::string> Entries(const std::filesystem::path& Folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder))
        names.push_back(entry.path().filename());
    return names;
}

TEST(WriteWholeFile, FullDiskLeavesNoPartialFileAndAnEarlierOneAsItWas) {
    qmxtest::ScratchDir dir;
    const std::string name = (dir.Root() / "DatiKVZxQMX.txt").string();
    const std::string shown = "/shown/DatiKVZxQMX.txt";
    const std::string text(8 * 1024, 'r');
    const qmxtest::ChildConditions smallDisk{.MaxFileBytes = 1024};
    auto write = [&] {
        try {
            qmx::WriteWholeFile(name, text, qmx::OutputAccess::Shared, shown);
            return std::string("written");
        } catch (const qmx::FileError& e) {
            return std::string(e.what());
        }
    };

    const std::string full = "Cannot write file \"" + shown + "\": File too large";
    EXPECT_EQ(qmxtest::InChild(smallDisk, write), full);
    EXPECT_EQ(Entries(dir.Root()), std::vector<std::string>{});

    qmxtest::WriteFile(name, "an earlier request");
    EXPECT_EQ(qmxtest::InChild(smallDisk, write), full);
    EXPECT_EQ(qmxtest::ReadFile(name), "an earlier request");
    EXPECT_EQ(Entries(dir.Root()), std::vector<std::string>{"DatiKVZxQMX.txt"});

    EXPECT_EQ(write(), "written");  // without the limit
    EXPECT_EQ(qmxtest::ReadFile(name), text);
}

}  // namespace
