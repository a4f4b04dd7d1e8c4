// The file commands through the read-ahead / write-behind pipeline: the bytes are those of the one-buffer
// loop the commands had before (digests of its outputs), on sizes around the 8192-byte chunks and the
// pipeline's buffers and ring; progress comes in the same steps; a cancel from the progress callback on a
// file that spans several buffers leaves no output.
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engines/sha1.h"
#include "file_fixture.h"
#include "workbench/file_crypt.h"
#include "workbench/file_hash.h"
#include "workbench/file_pipeline.h"

using namespace qmx::workbench;
using namespace qmxtest;

namespace {

std::string Sha1Hex(const std::string& Bytes) {
    TDCP_sha1 Hash;
    uint8_t Digest[20];
    Hash.Init();
    Hash.Update(Bytes.data(), int32_t(Bytes.size()));
    Hash.Final(Digest);
    static const char Hex[] = "0123456789abcdef";
    std::string Text;
    for (uint8_t b : Digest) Text += {Hex[b >> 4], Hex[b & 15]};
    return Text;
}

// The plain files of the digests below: byte i is i * 131 + (i >> 9) * 7, modulo 256.
std::string Pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = char(uint8_t(i * 131 + (i >> 9) * 7));
    return s;
}

TDCP_blockcipher& CipherNamed(const Algorithms& A, const std::string& Name) {
    for (TDCP_blockcipher* c : A.Ciphers())
        if (c->Algorithm() == Name) return *c;
    throw std::runtime_error("no cipher " + Name);
}

using Calls = std::vector<std::pair<uint64_t, uint64_t>>;

// The progress reports of the one-buffer loop: one per 8192-byte read, the last one short or empty,
// counting from Start (the check block already read) up to Total.
Calls ChunkReports(uint64_t Start, uint64_t Total) {
    Calls Expected;
    uint64_t Done = Start;
    do {
        const uint64_t n = std::min<uint64_t>(qmx::workbench::ProgressStep, Total - Done);
        Done += n;
        Expected.emplace_back(Done, Total);
        if (n < qmx::workbench::ProgressStep) break;
    } while (true);
    return Expected;
}

class FilePipeline : public ScratchFolder {
protected:
    Algorithms algorithms;
};

// SHA-1 of `qmxcrypt encrypt-file` outputs from before the pipeline (passphrase "step boundary"), for
// the pattern file of each size: around the chunk, a 64 KiB step, the 256 KiB buffer and the four-buffer
// ring (1 MiB). Decrypting each gives the plain file back.
TEST_F(FilePipeline, OutputsAreByteForByteThoseOfTheOneBufferLoop) {
    const std::size_t Sizes[] = {0,      1,      15,      16,      17,     8191,   8192,
                                 8193,   65535,  65536,   65537,   131079, 262143, 262144,
                                 262145, 524291, 1048575, 1048576, 1048577};
    const struct {
        const char* Cipher;
        std::vector<const char*> Digests;
    } Known[] = {
        {"Rijndael",
         {"df5f9e5920f44e15ea6a65d45446f7d5a0325706", "39c1bfbbd8ba357fbef7b9385a87d92c7b0b0c1b",
          "e454260f48646b56a042b571925f2dff1618bd70", "4383ead52fd601c76986d48a69162a5ba1bc2266",
          "a0a7baad69537c9d6d7ec812a999271d2459471a", "f168bcec70667a90ef2538a42b262aba0090fb09",
          "9858f1cc3417e02161406103fb92dd64e59c3185", "19e73584526c0e8c77caa1e86fd454d7d61e6a2f",
          "24b1998a67ff6f8543ce08d62fd7f548d2aff511", "aede6c941e4fa42d1665e82624dfb4020f3e1d40",
          "f26c380683e9bb60cb080f64c133834b7f739ae2", "8130eda32defa6ea9fb062b7088413656a2570d4",
          "30ddbf8847c44e57fbeb7a008ef51bb199106fbe", "f230e41807d18ada82dc6cc248f60fc7a9235898",
          "daaccc8114645d6e9169f205d9299b2460f4b478", "72c3ff2062ca62be7d067c4aa514acf141960f39",
          "eebbdf1327a9e06987a6f825d6291c582bfbc11b", "402418da9bc18579b0287f4cfa216a4c806d6752",
          "8c2742e1e8d4b321c8b17725c0ce19d2372a338b"}},
        {"Blowfish",
         {"67fb4744d137c37d3cfd45137460544650409f48", "f0644b4c825b60965325d908d277e0db59a90208",
          "7a1d4b64e25fe07eea7fb22de659211ab2923c7f", "94bf929e283def76040d8ad62a41644a8a4ac0ea",
          "0e505ac1f1d5677cd6f705648f4b29cd65e21554", "cc9a85ea8a5d4334247d36f6194c3dea73bffeb3",
          "7014a36dffa4caa28cd8a0613d04bac96554c6ed", "58401e0d1b78d3d8b20cee56f4c27a064c5db1cd",
          "cc3fccc9f6d6f04808af43a772dc081db7eae468", "37ebb72ed8ea9fb3272286c09ceec9c0881c7ae6",
          "edc6e17ce84b88fcfa77f2a4d4eeb19d3bb5b100", "b8e145cb3ae0ce38ffc0169c429a877cab3ff7c2",
          "786fc76b0c3fe267b0a2df0e3a51bc19611a51dd", "3508bd8bfebb1501751a798be6e24c11e06970b0",
          "9d3076b5bc239a7e479db23f885944602e77bfe7", "2a1def0f6009f6bb411382451ae58b2ce38ca1d8",
          "bfbe86a437ab3d14e8240ee7f062966222398ac2", "b0c55fa1aedff7213f44f42866968943e994a052",
          "7df280e0be854f85a67dcc8bc3ee0bc52ab247a3"}},
        {"Twofish",
         {"2dd3b3a15285ef59123829912df9f86667ba734a", "885c574d70530a63f02b6feb0d832c9ca1fa06e0",
          "4229141a46596e641b06b7ff4fa375bb8bfd1f30", "f45632b3ca8beeae604ca916af3d4c14222043e1",
          "04c5d2ec9dcb9a2b68cbd4e9cd07c7c7bfcd6c7f", "54d8c70b23e8ace564e9fa5ea93d3063138b75ce",
          "d65a1e5935892658b099b541ca0e8f1914dbe67d", "6ed2c4aeefc20a5743957e272efee426c4b91810",
          "eebf491f20c70123c2d6e6bca21077151c9b5486", "6bae9a052be2f40ae33a4e83178a73fb21a9addb",
          "1f7a6f8e48aeb77a7c661a9e46b63089a01ad58c", "f5f98cc35de4326061b45e462b50d005c6ee0754",
          "7b51ac252f97949332c40b0429bada0d6ac76604", "65e7613dc089c7e6d3edc45e6b2b3ac89c788cda",
          "fb0d82307dc56cf283b48f699ba30069b5fedc1f", "4d355d7593809a569d3f56eb3a660372c2f3865d",
          "3c57d64f73696e6a88da14a5f41bad1e3067f922", "a0fa073ba987f2ac2609629c1544ac1db576aad2",
          "ab1c5542b82ff24644fe973a0fc7262cff276818"}},
        {"IDEA",
         {"a08f8ac8766b1ba79ca2a38e23d3e6672a0a4b7a", "6a055a0d75439dfa158be6e1155727d0077fa80a",
          "f7f9baae0511a5c6251f778170b1a63dca85bb2a", "fa874330f90aa14ded3834e47e8ad11019c167fa",
          "6dad6a60e6b9b2242da19a4f314254f705ba4a51", "fa5d4df37ef9b991b7b065643ac66ab5127c24bf",
          "46405e6f2bab60b6193740a39064ce79b46a8df0", "142920baaa7336f4fddfd6506f1aa2759be9a3b5",
          "236b29a426a332bb40d5c2840dd9b2a32389e8c0", "54c20acb49fa6e923201f48db655f9e8f21a0a4e",
          "89e43ed295b349650712e4b844778fe643e7bdbc", "696b52beae73119a6f6205cace988a1263aae47e",
          "b2e5e3c4a78237e6dc814f9c341575243116e9e8", "1cda9150f7e7dc2a89be6a79a1ee9a1af51ff608",
          "d638b4c57fe53480ddab3b99de22f1645d66131e", "bb4ee2e2cae9012408d73d8708d3858a8779efde",
          "70249feff43e5c5b21a8e87cf52715dcc4de25ba", "127f7e4237bddbd8d221013ad963325ddf333b88",
          "80236d12a995e6a33a29e2267e86050dae1a0545"}},
    };
    for (const auto& K : Known) {
        TDCP_blockcipher& Cipher = CipherNamed(algorithms, K.Cipher);
        for (std::size_t i = 0; i < std::size(Sizes); ++i) {
            SCOPED_TRACE(testing::Message() << K.Cipher << ", " << Sizes[i] << " bytes");
            const std::string Plain = Pattern(Sizes[i]);
            Write(Path("plain"), Plain);
            ASSERT_TRUE(EncryptFile(Cipher, "step boundary", Path("plain"), Path("enc")).Ok());
            EXPECT_EQ(Sha1Hex(Read(Path("enc"))), K.Digests[i]);
            ASSERT_TRUE(DecryptFile(Cipher, "step boundary", Path("enc"), Path("dec")).Ok());
            EXPECT_EQ(Read(Path("dec")) == Plain, true);
        }
    }
}

// Whatever the pipeline's sizes: one CBC call over the whole file, for both block sizes, and the hashes
// of one Update, on files around a buffer, the ring, and the ring wrapped with a tail.
TEST_F(FilePipeline, BuffersAndRingAreInvisibleInTheOutput) {
    using qmx::workbench::PipeBuffers, qmx::workbench::PipeStep;
    const std::size_t Sizes[] = {PipeStep - 1, PipeStep, PipeStep + 1, PipeBuffers * PipeStep,
                                 (PipeBuffers + 1) * PipeStep + 8192 + 5};
    for (std::size_t n : Sizes) {
        SCOPED_TRACE(n);
        const std::string Plain = Bytes(n, uint32_t(n));
        Write(Path("plain"), Plain);
        for (const char* Name : {"Rijndael", "Blowfish"}) {
            SCOPED_TRACE(Name);
            TDCP_blockcipher& Cipher = CipherNamed(algorithms, Name);
            ASSERT_TRUE(EncryptFile(Cipher, "p", Path("plain"), Path("enc")).Ok());
            // The reference: key and check block as the commands make them, then the file in one call.
            uint8_t Key[32];
            std::memset(Key, 0xFF, sizeof Key);
            TDCP_sha1 Sha;
            Sha.Init();
            Sha.UpdateStr("p");
            Sha.Final(Key);
            std::string Expected(reinterpret_cast<const char*>(Key), 32);
            Expected += Plain;
            Cipher.Init(Key, std::min(Cipher.MaxKeySize(), int32_t(256)), nullptr);
            Cipher.EncryptCBC(Expected.data(), Expected.data(), 32);
            Cipher.Reset();
            Cipher.EncryptCBC(Expected.data() + 32, Expected.data() + 32, int32_t(n));
            Cipher.Burn();
            EXPECT_EQ(Read(Path("enc")) == Expected, true);
            ASSERT_TRUE(DecryptFile(Cipher, "p", Path("enc"), Path("dec")).Ok());
            EXPECT_EQ(Read(Path("dec")) == Plain, true);
        }
        for (TDCP_hash* Hash : algorithms.Hashes()) {
            SCOPED_TRACE(Hash->Algorithm());
            std::vector<uint8_t> Digest(32);
            Hash->Init();
            Hash->Update(Plain.data(), int32_t(n));
            Hash->Final(Digest.data());
            std::string Hex = "$";
            for (int i = 0; i < Hash->HashSize() / 8; ++i) {
                static const char H[] = "0123456789ABCDEF";
                Hex += {H[Digest[std::size_t(i)] >> 4], H[Digest[std::size_t(i)] & 15]};
            }
            EXPECT_EQ(HashFile(*Hash, Path("plain")).Text, Hex);
        }
    }
}

// One report per 8192-byte chunk, the final short or empty one included, on the caller's thread, for
// files within one buffer and across several.
TEST_F(FilePipeline, ProgressComesInTheSameChunksAsBefore) {
    TDCP_blockcipher& Cipher = CipherNamed(algorithms, "Blowfish");
    TDCP_hash& Hash = *algorithms.Hashes().front();
    for (std::size_t n : {std::size_t(0), std::size_t(8192), 3 * qmx::workbench::PipeStep,
                          2 * qmx::workbench::PipeStep + 8192 + 9}) {
        SCOPED_TRACE(n);
        Write(Path("plain"), Bytes(n));
        const std::thread::id Caller = std::this_thread::get_id();
        Calls Seen;
        bool OnCaller = true;
        auto Record = [&](uint64_t Done, uint64_t Total) {
            Seen.emplace_back(Done, Total);
            OnCaller = OnCaller && std::this_thread::get_id() == Caller;
        };
        ASSERT_TRUE(EncryptFile(Cipher, "p", Path("plain"), Path("enc"), Record).Ok());
        EXPECT_EQ(Seen, ChunkReports(0, n));
        Seen.clear();
        ASSERT_TRUE(DecryptFile(Cipher, "p", Path("enc"), Path("dec"), Record).Ok());
        EXPECT_EQ(Seen, ChunkReports(32, n + 32));
        Seen.clear();
        ASSERT_TRUE(HashFile(Hash, Path("plain"), Record).Ok());
        EXPECT_EQ(Seen, ChunkReports(0, n));
        EXPECT_TRUE(OnCaller);
    }
}

// A progress callback that throws cancels the command at that chunk: no later report, the exception
// reaches the caller, an earlier out file is as it was, and the cipher is burnt.
TEST_F(FilePipeline, CancellingFromProgressStopsAtThatChunkAndKeepsTheOldOutFile) {
    TDCP_blockcipher& Cipher = CipherNamed(algorithms, "Rijndael");
    const std::size_t n = 3 * qmx::workbench::PipeStep + 100;
    Write(Path("plain"), Bytes(n));
    ASSERT_TRUE(EncryptFile(Cipher, "p", Path("plain"), Path("enc")).Ok());
    struct Cancelled {};
    for (std::size_t StopAt : {std::size_t(1), qmx::workbench::PipeStep / qmx::workbench::ProgressStep + 2,
                               n / qmx::workbench::ProgressStep}) {
        SCOPED_TRACE(StopAt);
        Write(Path("out"), "earlier");
        std::size_t Reports = 0;
        auto Cancel = [&](uint64_t, uint64_t) {
            if (++Reports == StopAt) throw Cancelled{};
        };
        EXPECT_THROW(EncryptFile(Cipher, "p", Path("plain"), Path("out"), Cancel), Cancelled);
        EXPECT_EQ(Reports, StopAt);
        EXPECT_EQ(Read(Path("out")), "earlier");
        EXPECT_FALSE(Cipher.Initialized());
        Reports = 0;
        EXPECT_THROW(DecryptFile(Cipher, "p", Path("enc"), Path("out"), Cancel), Cancelled);
        EXPECT_EQ(Reports, StopAt);
        EXPECT_EQ(Read(Path("out")), "earlier");
        Reports = 0;
        EXPECT_THROW(HashFile(*algorithms.Hashes().front(), Path("plain"), Cancel), Cancelled);
        EXPECT_EQ(Reports, StopAt);
    }
}

}  // namespace
