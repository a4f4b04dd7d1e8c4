// Writing a file the user named in a form (the request file) over one another program holds open without
// sharing it: the new file cannot be put in place. The error names the file as the user reads it, the
// earlier file stays as it was and no temporary file is left beside it.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

#include "platform/files.h"
#include "support/files.h"

namespace {

TEST(WriteWholeFile, TargetHeldByAnotherProgramStaysAsItWas) {
    qmxtest::ScratchDir dir;
    const std::string name = (dir.Root() / "DatiKVZxQMX.txt").string();
    const std::string shown = "C:\\Scuola\\DatiKVZxQMX.txt";
    qmxtest::WriteFile(name, "an earlier request");
    const HANDLE held =
        CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::string error;
    try {
        qmx::WriteWholeFile(name, "a new request", qmx::OutputAccess::Shared, shown);
    } catch (const qmx::FileError& e) {
        error = e.what();
    }
    CloseHandle(held);
    EXPECT_TRUE(error.starts_with("Cannot write file \"" + shown + "\": ")) << error;
    EXPECT_EQ(qmxtest::ReadFile(name), "an earlier request");
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Root()))
        entries.push_back(entry.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"DatiKVZxQMX.txt"});
}

}  // namespace
