// The Win32 half of the files: the one output writer against the targets Windows has (a file, a new
// name, a device, a folder, a read-only file), the same-file refusal by volume serial and file index, and
// the messages, which read as on Linux.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/utf16.h"
#include "file_helpers.h"
#include "platform/files.h"

namespace fs = std::filesystem;
using qmx::FileError;
using qmx::FileIdentity;
using qmx::OutputAccess;
using qmx::OutputFile;

using namespace qmxtest;

namespace {

class Win32Files : public ::testing::Test {
protected:
    // The scratch folder goes after this, with the file Windows would not delete while read-only.
    void TearDown() override { SetFileAttributesA(Path("readonly").c_str(), FILE_ATTRIBUTE_NORMAL); }
    std::string Path(const std::string& Name) const { return (Dir / Name).string(); }
    // Everything in the folder: a committed or discarded output leaves no temporary file behind.
    std::size_t Entries() const { return std::size_t(std::distance(fs::directory_iterator(Dir), {})); }

    ScratchDir Scratch{"qmx-files"};
    const fs::path& Dir = Scratch.Root();
};

TEST_F(Win32Files, WholeOrNotAtAll) {
    qmxtest::WriteFile(Path("out"), "earlier");
    {
        OutputFile Out;
        ASSERT_EQ(Out.Open(Path("out"), OutputAccess::Shared), OutputFile::OpenResult::Opened);
        Out.Write("half", 4);
        EXPECT_EQ(qmxtest::ReadFile(Path("out")), "earlier");  // nothing shows before the commit
    }                                                          // dropped without a commit
    EXPECT_EQ(qmxtest::ReadFile(Path("out")), "earlier");
    EXPECT_EQ(Entries(), 1u);

    // Bytes as they are: no line-end translation on the way.
    const std::string Binary("a\r\nb\n\x1a\0c", 8);
    qmx::WriteWholeFile(Path("out"), Binary, OutputAccess::Private);
    EXPECT_EQ(qmxtest::ReadFile(Path("out")), Binary);
    qmx::WriteWholeFile(Path("new"), "", OutputAccess::Shared);
    EXPECT_TRUE(fs::exists(Path("new")));
    EXPECT_EQ(Entries(), 2u);
}

TEST_F(Win32Files, TargetsThatAreRefusedOrWrittenInPlace) {
    fs::create_directory(Path("folder"));
    qmxtest::WriteFile(Path("readonly"), "keep");
    SetFileAttributesA(Path("readonly").c_str(), FILE_ATTRIBUTE_READONLY);
    const struct {
        std::string Name, Expected;
    } Cases[] = {
        {Path("folder"), "Cannot create file \"" + Path("folder") + "\": Is a directory"},
        {Path("no\\such\\out"),
         "Cannot create file \"" + Path("no\\such\\out") + "\": No such file or directory"},
        {Path("readonly"), "Cannot create file \"" + Path("readonly") + "\": Permission denied"},
        {"NUL", "written"},  // a device: written in place, never replaced
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(Outcome([&] { qmx::WriteWholeFile(C.Name, "data", OutputAccess::Shared); }), C.Expected);
    }
    EXPECT_EQ(qmxtest::ReadFile(Path("readonly")), "keep");
    OutputFile Out;
    Out.Open("NUL", OutputAccess::Shared);
    EXPECT_TRUE(Out.InPlace());
    EXPECT_EQ(Entries(), 2u);
}

TEST_F(Win32Files, TheInFileUnderAnotherNameIsKnownByVolumeAndIndex) {
    qmxtest::WriteFile(Path("in.txt"), "precious");
    ASSERT_TRUE(CreateHardLinkA(Path("hard.txt").c_str(), Path("in.txt").c_str(), nullptr));
    FileIdentity In, Other;
    ASSERT_TRUE(qmx::IdentityOf(Path("in.txt"), In));
    qmxtest::WriteFile(Path("other.txt"), "x");
    ASSERT_TRUE(qmx::IdentityOf(Path("other.txt"), Other));
    EXPECT_FALSE(In == Other);

    const std::string Folder = Dir.string();
    for (const std::string& Name :
         {Path("IN.TXT"), Path("hard.txt"), Folder + "\\.\\in.txt", Folder + "/in.txt",
          Folder + "\\..\\" + Dir.filename().string() + "\\in.txt"}) {
        OutputFile Out;
        EXPECT_EQ(Out.Open(Name, OutputAccess::Shared, &In), OutputFile::OpenResult::IsTheInFile) << Name;
    }
    EXPECT_EQ(qmxtest::ReadFile(Path("in.txt")), "precious");
    OutputFile Out;
    EXPECT_EQ(Out.Open(Path("other.txt"), OutputAccess::Shared, &In), OutputFile::OpenResult::Opened);
}

TEST_F(Win32Files, InFileReadsBytesAndNamesItsFailures) {
    const std::string Binary("x\r\n\x1a\r\ny", 6);
    qmxtest::WriteFile(Path("in"), Binary);
    qmx::InFile In;
    ASSERT_TRUE(In.Open(Path("in")));
    EXPECT_EQ(In.Size(), 6u);
    char Buffer[16];
    EXPECT_EQ(In.ReadFull(Buffer, sizeof Buffer), 6u);
    EXPECT_EQ(std::string(Buffer, 6), Binary);
    EXPECT_EQ(In.ReadFull(Buffer, sizeof Buffer), 0u);

    fs::create_directory(Path("folder"));
    const struct {
        std::string Name, Expected;
    } Cases[] = {
        {Path("missing"), "Cannot open file \"" + Path("missing") + "\": No such file or directory"},
        {Path("folder"), "Cannot open file \"" + Path("folder") + "\": Is a directory"},
    };
    for (const auto& C : Cases) {
        qmx::InFile Failed;
        EXPECT_FALSE(Failed.Open(C.Name));
        EXPECT_EQ(Failed.Error(), C.Expected);
    }
}

}  // namespace

namespace {

// Names are UTF-8 and reach Windows as UTF-16: a name outside the ANSI code page, or with a full-width
// solidus, is the file written and read, and its best-fit look-alike is left alone.
TEST_F(Win32Files, EveryNameIsTheFileItNames) {
    const auto Utf8Path = [&](const char* Name) { return qmx::NameOf(Dir / qmx::NativePath(Name)); };
    for (const char* Lookalike : {"Lodz.txt",
                                  "L\xC3\xB3"
                                  "dz.txt",
                                  "A.txt"})
        qmx::WriteWholeFile(Utf8Path(Lookalike), "keep", OutputAccess::Shared);
    fs::create_directory(Dir / "sub");
    qmx::WriteWholeFile(Utf8Path("sub/x.txt"), "keep", OutputAccess::Shared);
    const char* const Names[] = {
        "\xC5\x81\xC3\xB3"
        "d\xC5\xBA.txt",
        "sub\xEF\xBC\x8Fx.txt", "\xC4\x80.txt",
        "Scuola dell\xE2\x80\x99Infanzia \xE2\x80\x93 \xE2\x82\xAC.txt"};
    for (const char* Name : Names) {
        qmx::WriteWholeFile(Utf8Path(Name), Name, OutputAccess::Shared);
        EXPECT_TRUE(fs::is_regular_file(Dir / qmx::NativePath(Name))) << Name;
        qmx::InFile In;
        ASSERT_TRUE(In.Open(Utf8Path(Name))) << In.Error();
        std::string Bytes(64, '\0');
        Bytes.resize(In.ReadFull(Bytes.data(), Bytes.size()));
        EXPECT_EQ(Bytes, Name);
    }
    for (const char* Lookalike : {"Lodz.txt",
                                  "L\xC3\xB3"
                                  "dz.txt",
                                  "A.txt", "sub/x.txt"}) {
        qmx::InFile In;
        ASSERT_TRUE(In.Open(Utf8Path(Lookalike))) << In.Error();
        std::string Bytes(8, '\0');
        Bytes.resize(In.ReadFull(Bytes.data(), Bytes.size()));
        EXPECT_EQ(Bytes, "keep") << Lookalike;
    }
    EXPECT_EQ(Entries(), 3u + 1u + 4u);  // the look-alikes, the folder sub, the four names
}

}  // namespace
