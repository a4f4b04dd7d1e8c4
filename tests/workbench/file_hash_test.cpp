/*
 * Hashes files from a scratch folder and compares the text result with known digests and with the
 * same hash object run directly over the data in memory. A successful result carries the digest in
 * Text and leaves Message empty; a failed one does the reverse. Hash objects are used again within
 * a test, so a digest also depends on each run starting afresh.
 */
#include "workbench/file_hash.h"

#include <gtest/gtest.h>

#include "file_fixture.h"
#include "support/vectors.h"

using namespace qmx;
using namespace qmx::workbench;
using namespace qmxtest;

namespace {

class FileHash : public ScratchFolder {
protected:
    Algorithms algorithms;

    // Throws for an unregistered name, which fails the test with that name instead of
    // dereferencing null.
    TDCP_hash& Hash(const char* Name) {
        TDCP_hash* h = FindHash(algorithms.Owner, Name);
        if (!h) throw std::runtime_error(std::string("no hash ") + Name);
        return *h;
    }
};

}  // namespace

TEST_F(FileHash, KnownFiles) {
    // Empty file: the digests of the empty message. 8192 bytes of 'a': read as one full chunk and an
    // empty one; 8193: a full chunk and one byte. Digests from other implementations.
    const struct {
        std::string data;
        const char* hash;
        // A dollar sign and two upper-case hex digits per byte: 41 characters for SHA1, 65 for
        // Haval.
        const char* text;
    } cases[] = {
        {"", "SHA1", "$DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {"abc", "SHA1", "$A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {std::string(8193, 'a'), "SHA1", "$3F5034A3C8446BC1F2F20EA05B5442C20B770161"},
        {"", "RipeMD-160", "$9C1185A5C5E9FC54612808977EE8F548B2258D31"},
        {"", "Haval", "$BE417BB4DD5CFB76C7126F4F8EEB1553A449039307B1A3CD451DBFDC0FBBE330"},
        {std::string(8192, 'a'), "SHA1", "$2727756CFEE3FBFE24BF5650123FD7743D7B3465"},
        {std::string(8192, 'a'), "RipeMD-160", "$04344D4918D832280463907AFDF860B35DC8786C"},
        {std::string(8192, 'a'), "Haval",
         "$290671E97EC93F69C1B0B3F4C9113E135D3E980FB2DF2AD3B5D3C12312D911AE"},
    };
    for (const auto& c : cases) {
        Write(Path("in"), c.data);
        TDCP_hash& h = Hash(c.hash);
        const FileResult r = HashFile(h, Path("in"));
        EXPECT_EQ(r.Status, FileStatus::Done);
        EXPECT_EQ(r.Message, "");
        EXPECT_EQ(r.Text, c.text) << c.data.size() << " bytes, " << c.hash;
        EXPECT_FALSE(h.Initialized());
    }
}

TEST_F(FileHash, EveryChunkCountsAsInOneUpdate) {
    const std::string Data = Bytes(3 * 8192 + 77, 3);
    Write(Path("in"), Data);
    for (TDCP_hash* h : algorithms.Hashes()) {
        h->Init();
        h->UpdateStr(Data);
        // Room for 256 bits; a registered hash with a longer digest would need a larger buffer.
        uint8_t Digest[32];
        const std::size_t n = std::size_t(h->HashSize() / 8);
        h->Final(Digest);
        const std::string Expected = std::string("$").append(ToHex(Digest, n));
        EXPECT_EQ(HashFile(*h, Path("in")).Text, Expected) << h->Algorithm();
        // Repeats the run on the same object, so state kept from the first would change the
        // digest.
        EXPECT_EQ(HashFile(*h, Path("in")).Text, Expected) << "second run, " << h->Algorithm();
    }
}

TEST_F(FileHash, Failures) {
    TDCP_hash& h = Hash("Haval");
    FileResult r = HashFile(h, "");
    EXPECT_EQ(r.Status, FileStatus::NoInName);
    EXPECT_EQ(r.Message, "Please enter a in filename");

    // The second name is an existing folder. Linux lets a folder be opened for reading, yet it
    // must be reported like a missing file.
    for (const std::string& Name : {Path("missing"), Scratch.Root().string()}) {
        r = HashFile(h, Name);
        EXPECT_EQ(r.Status, FileStatus::CannotOpenIn);
        EXPECT_EQ(r.Message, "Unable to open file");
        EXPECT_EQ(r.Text, "");
    }
}
