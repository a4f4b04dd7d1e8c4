/*
 * Runs the file encryption and decryption commands on real files in a scratch folder and checks
 * the status, the message and the bytes left on disk. The tests rely on one layout: an encrypted
 * file is a 32-byte check block followed by a body as long as the plain file, hence the cuts at
 * offset 32. Each test starts with its own folder and cipher objects, but loops within a test use
 * the same objects again. Several tests therefore also check that a command leaves its cipher
 * uninitialised, whether it succeeded or failed.
 */
#include "workbench/file_crypt.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engines/sha1.h"
#include "file_fixture.h"
#include "support/vectors.h"

using namespace qmx;
using namespace qmx::workbench;
using namespace qmxtest;

namespace {

class FileCrypt : public ScratchFolder {
protected:
    // Owns the cipher objects; the pointers from Ciphers() are borrowed and must not outlive the
    // fixture.
    Algorithms algorithms;
};

}  // namespace

TEST_F(FileCrypt, RoundTripKeepsEverySizeForEveryCipher) {
    // Empty, shorter than a block, exactly one and a half chunks' borders, several chunks with a tail.
    const std::size_t sizes[] = {0, 5, 8192, 8193, 3 * 8192 + 100};
    for (auto* Cipher : algorithms.Ciphers()) {
        for (std::size_t n : sizes) {
            SCOPED_TRACE(Cipher->Algorithm() + " " + std::to_string(n));
            // Seeding with the size gives the non-empty files different bytes from the start, so
            // an output left over from the previous size cannot pass for the current one.
            const std::string Plain = Bytes(n, uint32_t(n));
            Write(Path("plain"), Plain);
            FileResult r = EncryptFile(*Cipher, "pass word", Path("plain"), Path("enc"));
            EXPECT_EQ(r.Status, FileStatus::Done);
            EXPECT_EQ(r.Message, "File encrypted");
            EXPECT_FALSE(Cipher->Initialized());
            const std::string Encrypted = Read(Path("enc"));
            // Nothing is padded to a whole block: 5 plain bytes give 37, and 8193 give 8225.
            EXPECT_EQ(Encrypted.size(), n + 32);
            // The comparison needs 32 bytes on both sides. For the empty file both pieces would be
            // empty, hence equal, and the check would fail.
            if (n >= 64) {
                EXPECT_NE(Encrypted.substr(32, 32), Plain.substr(0, 32));
            }

            r = DecryptFile(*Cipher, "pass word", Path("enc"), Path("dec"));
            EXPECT_EQ(r.Status, FileStatus::Done);
            EXPECT_EQ(r.Message, "File decrypted");
            EXPECT_FALSE(Cipher->Initialized());
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing some 24 KB of binary
            // data.
            EXPECT_TRUE(Read(Path("dec")) == Plain);
        }
    }
}

TEST_F(FileCrypt, OutputDependsOnlyOnPassphraseCipherAndContent) {
    for (auto* Cipher : algorithms.Ciphers()) {
        SCOPED_TRACE(Cipher->Algorithm());
        Write(Path("a"), Bytes(9000, 1));
        // Differs from "a" in both length and content, so equal check blocks below show that the
        // block does not depend on the file.
        Write(Path("b"), Bytes(100, 2));
        ASSERT_TRUE(EncryptFile(*Cipher, "same", Path("a"), Path("a1")).Ok());
        ASSERT_TRUE(EncryptFile(*Cipher, "same", Path("a"), Path("a2")).Ok());
        ASSERT_TRUE(EncryptFile(*Cipher, "same", Path("b"), Path("b1")).Ok());
        ASSERT_TRUE(EncryptFile(*Cipher, "other", Path("b"), Path("b2")).Ok());
        // Equal outputs from two runs mean that no salt, random IV or time stamp goes into the
        // file.
        EXPECT_TRUE(Read(Path("a1")) == Read(Path("a2")));
        EXPECT_EQ(Read(Path("a1")).substr(0, 32), Read(Path("b1")).substr(0, 32));  // the check block
        EXPECT_NE(Read(Path("b1")).substr(0, 32), Read(Path("b2")).substr(0, 32));
    }
}

TEST_F(FileCrypt, ChainRunsOnAcrossChunksAsInOneCall) {
    // The file body must be the CBC encryption of the whole file in one call, from the IV; the key
    // buffer is SHA-1 of the passphrase and twelve 0xFF bytes, cut to min(MaxKeySize, 256) bits.
    const std::string Plain = Bytes(3 * 8192 + 13, 7);
    Write(Path("plain"), Plain);
    for (auto* Cipher : algorithms.Ciphers()) {
        SCOPED_TRACE(Cipher->Algorithm());
        ASSERT_TRUE(EncryptFile(*Cipher, "chunks", Path("plain"), Path("enc")).Ok());

        uint8_t KeyBuffer[32];
        // Must come before Final, which overwrites only the 20 digest bytes; bytes 20 to 31 keep
        // the 0xFF.
        std::memset(KeyBuffer, 0xFF, 32);
        TDCP_sha1 Hash;
        Hash.Init();
        Hash.UpdateStr("chunks");
        Hash.Final(KeyBuffer);
        // The size is in bits. A cipher that takes up to 448 bits gets all 32 bytes of the buffer,
        // one limited to 128 bits only the first 16.
        Cipher->Init(KeyBuffer, std::min(Cipher->MaxKeySize(), int32_t(256)), nullptr);
        std::string Expected = Plain;
        // Encrypting the plain text straight after Init matches only because the body starts again
        // from the IV and does not chain on from the check block.
        Cipher->EncryptCBC(Expected.data(), Expected.data(), int32_t(Expected.size()));
        Cipher->Burn();
        EXPECT_TRUE(Read(Path("enc")).substr(32) == Expected);
    }
}

TEST_F(FileCrypt, KnownEncryptedFiles) {
    // Computed with another implementation of AES-256 and CAST5 in CBC mode: check block and body from
    // the IV E(all 0xFF), the last 11 bytes XORed with the start of E(last cipher block).
    const struct {
        const char* cipher;
        const char* encrypted;
    } cases[] = {
        {"Rijndael",
         "4E597E9584797C545B69D093467D185309F568798D44094C46918CA4780F9443C5B2AE5747E6E45A63B7424414CA69DD2AD"
         "2"
         "7573288C6F06CA9F8E27602FD672939A8917F4586A1CA9117E"},
        {"Cast128",
         "69C55DD06468F1F62560DCFD9E3FEC14A1ABA210AD30B8E6F607E00324F4D5CDB4D43DF3B522248C3EDD2C849AF269D0FC"
         "A060D896E466BD2F82A53372EAE6CA9DE2CF5B7909E3E46A4953"},
    };
    // These 43 bytes leave a tail of 11 after two 16-byte Rijndael blocks and of 3 after five
    // 8-byte Cast128 blocks.
    Write(Path("plain"), "The quick brown fox jumps over the lazy dog");
    // Counts the rows whose cipher was found, so that a run with neither is reported as skipped
    // and not as passed.
    int Checked = 0;
    for (const auto& c : cases) {
        TDCP_blockcipher* Cipher = FindCipher(algorithms.Owner, c.cipher);
        if (!Cipher) continue;
        ++Checked;
        ASSERT_TRUE(EncryptFile(*Cipher, "secret", Path("plain"), Path("enc")).Ok());
        EXPECT_EQ(ToHex(Read(Path("enc"))), c.encrypted) << c.cipher;
        // Decryption starts from the listed bytes, not from what EncryptFile just wrote, so the
        // two directions are checked independently.
        Write(Path("enc"), FromHex(c.encrypted));
        ASSERT_TRUE(DecryptFile(*Cipher, "secret", Path("enc"), Path("dec")).Ok());
        EXPECT_EQ(Read(Path("dec")), "The quick brown fox jumps over the lazy dog");
    }
    if (Checked == 0) GTEST_SKIP() << "neither Rijndael nor Cast128 is registered";
}

TEST_F(FileCrypt, WrongPassphraseOrCipherLeavesAnEmptyOutFile) {
    const auto Ciphers = algorithms.Ciphers();
    Write(Path("plain"), Bytes(1000));
    for (std::size_t i = 0; i < Ciphers.size(); ++i) {
        TDCP_blockcipher& Cipher = *Ciphers[i];
        // The last cipher is paired with the first. At least two ciphers must be registered, or
        // Other would be Cipher itself and the third attempt would succeed.
        TDCP_blockcipher& Other = *Ciphers[(i + 1) % Ciphers.size()];
        SCOPED_TRACE(Cipher.Algorithm() + " / " + Other.Algorithm());
        ASSERT_TRUE(EncryptFile(Cipher, "right", Path("plain"), Path("enc")).Ok());
        struct {
            TDCP_blockcipher& cipher;
            const char* passphrase;
        } attempts[] = {{Cipher, "wrong"}, {Cipher, ""}, {Other, "right"}};
        for (auto& a : attempts) {
            // Without earlier contents, an empty file afterwards would not show that the command
            // had emptied an existing one.
            Write(Path("dec"), "old contents");
            const FileResult r = DecryptFile(a.cipher, a.passphrase, Path("enc"), Path("dec"));
            EXPECT_EQ(r.Status, FileStatus::WrongPassphrase);
            EXPECT_EQ(r.Message, "Incorrect passphrase");
            EXPECT_TRUE(std::filesystem::exists(Path("dec")));
            EXPECT_EQ(Read(Path("dec")), "");
            EXPECT_FALSE(a.cipher.Initialized());
        }
    }
}

TEST_F(FileCrypt, NamesAreCheckedBeforeAnythingIsOpened) {
    TDCP_blockcipher& Cipher = *algorithms.Ciphers().front();
    // Shorter than a check block, so the rows with a bad out filename also show that DecryptFile
    // reports that error ahead of the missing check block.
    Write(Path("in"), "data");
    std::filesystem::create_directory(Path("folder"));
    const struct {
        std::string in, out, message;
        FileStatus status;
    } cases[] = {
        {"", Path("out"), "Please enter an in filename", FileStatus::NoInName},
        {Path("in"), "", "Please enter an out filename", FileStatus::NoOutName},
        {Path("in"), Path("in"), "The out filename must be different from the in filename",
         FileStatus::SameFile},
        {Path("missing"), Path("out"), "Unable to open the in file", FileStatus::CannotOpenIn},
        {Path("folder"), Path("out"), "Unable to open the in file", FileStatus::CannotOpenIn},
        {Path("in"), Path("no/such/out"),
         "Cannot create file \"" + Path("no/such/out") + "\": No such file or directory",
         FileStatus::CannotOpenOut},
        {Path("in"), Path("folder"), "Cannot create file \"" + Path("folder") + "\": Is a directory",
         FileStatus::CannotOpenOut},
    };
    for (const auto& c : cases) {
        // Both commands must have the same signature to share this list. Called through a pointer
        // they have no default arguments, so the empty progress callback is passed explicitly.
        for (auto Command : {EncryptFile, DecryptFile}) {
            SCOPED_TRACE(c.in + " -> " + c.out);
            const FileResult r = Command(Cipher, "p", c.in, c.out, {});
            EXPECT_EQ(r.Status, c.status);
            EXPECT_EQ(r.Message, c.message);
            // Holds for the rows with an unusable in file too: a failed command must not leave a
            // new out file behind.
            EXPECT_FALSE(std::filesystem::exists(Path("out")));
            EXPECT_EQ(Read(Path("in")), "data");
        }
    }
}

TEST_F(FileCrypt, ShortEncryptedFileIsAnErrorWithoutOutput) {
    // 31 is the longest file that still lacks a complete check block.
    for (std::size_t n : {0, 1, 31}) {
        TDCP_blockcipher& Cipher = *algorithms.Ciphers().front();
        Write(Path("short"), Bytes(n));
        const FileResult r = DecryptFile(Cipher, "p", Path("short"), Path("out"));
        EXPECT_EQ(r.Status, FileStatus::IoError) << n;
        // Only the path is required in the message; the rest of its wording is left open.
        EXPECT_NE(r.Message.find(Path("short")), std::string::npos) << r.Message;
        EXPECT_FALSE(std::filesystem::exists(Path("out")));
        EXPECT_FALSE(Cipher.Initialized());
    }
}

TEST_F(FileCrypt, ProgressCountsTheInFile) {
    TDCP_blockcipher& Cipher = *algorithms.Ciphers().front();
    // 16385 bytes: two full chunks and one byte, hence three reports.
    Write(Path("in"), Bytes(2 * 8192 + 1));
    std::vector<std::pair<uint64_t, uint64_t>> Calls;
    auto Record = [&](uint64_t Done, uint64_t Total) { Calls.emplace_back(Done, Total); };
    ASSERT_TRUE(EncryptFile(Cipher, "p", Path("in"), Path("enc"), Record).Ok());
    const std::vector<std::pair<uint64_t, uint64_t>> Encrypting = {
        {8192, 16385}, {16384, 16385}, {16385, 16385}};
    EXPECT_EQ(Calls, Encrypting);
    // Record only appends, so the encryption reports must go before decryption is recorded.
    Calls.clear();
    ASSERT_TRUE(DecryptFile(Cipher, "p", Path("enc"), Path("dec"), Record).Ok());
    // The check block counts in both numbers but gets no report of its own: the first is 32 + 8192
    // = 8224, the total 16385 + 32 = 16417.
    const std::vector<std::pair<uint64_t, uint64_t>> Decrypting = {
        {8224, 16417}, {16416, 16417}, {16417, 16417}};
    EXPECT_EQ(Calls, Decrypting);
}
