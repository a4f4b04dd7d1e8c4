// Runs the built qmxcrypt and checks its command-line contract.
#include <gtest/gtest.h>

#include "engines/base64.h"
#include "engines/blowfish.h"
#include "platform/files.h"
#include "qmxcrypt_fixture.h"
#include "support/vectors.h"
#include "workbench/lines.h"
#include "workbench/string_crypt.h"

using namespace qmx::workbench;
using namespace qmxtest;

namespace {

// Lines is taken by value and EncryptStrings changes that copy in place, so the caller's plain
// lines stay usable for later comparisons. A new cipher is built for each call, so no chaining
// state passes from one expectation to the next. The passphrase goes in as raw bytes: callers give
// the Windows-1252 form here and the UTF-8 form to the program.
std::vector<std::string> EncryptedInProcess(const std::string& Passphrase, std::vector<std::string> Lines) {
    TDCP_blowfish Cipher;
    EncryptStrings(Cipher, Passphrase, Lines);
    return Lines;
}

// What the platform says of a file it cannot open: 'Cannot open file "NAME": cause'.
std::string OpenError(const std::string& Name) {
    qmx::InFile File;
    // The open has to fail, or there is no error text to return. The function runs while a case
    // table is being built, so the named file must not exist at that moment.
    EXPECT_FALSE(File.Open(Name));
    return File.Error();
}

}  // namespace

TEST_F(Qmxcrypt, HelpOnEveryCommand) {
    for (const char* Name : {"list", "raw", "encrypt-lines", "decrypt-lines", "read-request", "encrypt-file",
                             "decrypt-file", "hash"}) {
        const Result r = Run(std::string(Name) + " --help");
        EXPECT_EQ(r.Status, 0) << Name;
        EXPECT_EQ(r.Out.rfind(std::string("usage: qmxcrypt ") + Name, 0), 0u) << r.Out;
        EXPECT_EQ(r.Err, "") << Name;
    }
    const Result All = Run("--help");
    EXPECT_EQ(All.Status, 0);
    EXPECT_NE(All.Out.find("qmxcrypt read-request"), std::string::npos);

    const Result None = Run("");
    EXPECT_EQ(None.Status, 2);
    EXPECT_EQ(None.Out, "");
    EXPECT_NE(None.Err.find("usage:"), std::string::npos);
}

TEST_F(Qmxcrypt, ListShowsSizesAndIds) {
    const Result r = Run("list");
    EXPECT_EQ(r.Status, 0);
    // The whole line is matched, column spacing and line break included, but by search, so other
    // algorithms can be listed around it.
    EXPECT_NE(r.Out.find("cipher  Blowfish    block 64 bits, key up to 448 bits, ID 5\n"), std::string::npos)
        << r.Out;
    EXPECT_NE(r.Out.find("hash    SHA1        digest 160 bits, ID 2\n"), std::string::npos) << r.Out;
}

TEST_F(Qmxcrypt, RawEcbReproducesThePublishedBlowfishVectors) {
    // The engine test runs them all; here a few carry the key bits through the environment: the first
    // 8-byte key and the 1-, 5- and 24-byte keys of the variable-length set.
    const auto All = LoadVectors("blowfish.vec");
    for (const auto& v : All) {
        // Two hex digits make one byte: a key of 48 digits is 24 bytes.
        const std::size_t KeyBytes = v.at("Key").size() / 2;
        // The first vector is recognised by its address, which works because v is a reference into
        // All; with a copy the comparison would never match and the 8-byte key would be skipped
        // too.
        if (&v != &All.front() && KeyBytes != 1 && KeyBytes != 5 && KeyBytes != 24) continue;
        SetEnv("QMX_KEY_HEX", v.at("Key"));
        const std::string In = FromHex(v.at("In")), Out = FromHex(v.at("Out"));
        // The same block is sent twice. In ECB equal blocks encrypt equally, so the answer is Out
        // twice; any chaining between blocks would change the second half.
        const Result Enc = Run("raw --algorithm blowfish --mode ecb --encrypt", In + In);
        EXPECT_EQ(Enc.Status, 0) << Enc.Err;
        EXPECT_EQ(ToHex(Enc.Out), ToHex(Out + Out)) << "key " << v.at("Key");
        // Here --algorithm is left out, so this also checks that raw uses Blowfish by default.
        const Result Dec = Run("raw --mode ecb --decrypt", Out);
        EXPECT_EQ(ToHex(Dec.Out), ToHex(In)) << "key " << v.at("Key");
    }
}

TEST_F(Qmxcrypt, RawChainedModesMatchTheEngine) {
    const std::string Key = FromHex("0123456789ABCDEFF0E1D2C3B4A59687");
    // These are the bytes of Key in mixed case, so the hex reader must take both upper and lower
    // case digits.
    SetEnv("QMX_KEY_HEX", "0123456789abcdefF0E1D2C3B4A59687");
    std::string Plain;
    // 21 bytes are two 8-byte blocks and a tail of 5, so each mode's handling of a partial block
    // is compared as well. The values step by 13 up to 247, and the last one, 260, wraps to 4 as a
    // byte.
    for (int i = 0; i < 21; ++i) Plain.push_back(char(i * 13));
    const struct {
        const char* Mode;
        // A member pointer lets one loop drive either chaining mode of the engine; each row must
        // pair the command-line mode name with the engine method that does the same work.
        void (TDCP_blockcipher::*Op)(const void*, void*, int32_t);
        const char* IV;
    } Cases[] = {{"cbc", &TDCP_blockcipher::EncryptCBC, nullptr},
                 {"cbc", &TDCP_blockcipher::EncryptCBC, "0001020304050607"},
                 {"cfb8", &TDCP_blockcipher::EncryptCFB, nullptr},
                 {"cfb8", &TDCP_blockcipher::EncryptCFB, "F0F1F2F3F4F5F6F7"}};
    for (const auto& c : Cases) {
        const std::string IV = c.IV ? FromHex(c.IV) : "";
        TDCP_blowfish Cipher;
        // Init counts the key in bits: 16 bytes give 128. A null IV stands for a command line
        // without --iv, so these rows check that the program and the engine start from the same
        // default.
        Cipher.Init(Key.data(), int32_t(Key.size() * 8), c.IV ? IV.data() : nullptr);
        std::string Expected(Plain.size(), '\0');
        (Cipher.*c.Op)(Plain.data(), Expected.data(), int32_t(Plain.size()));

        const std::string Options =
            std::string(" --mode ") + c.Mode + (c.IV ? std::string(" --iv ") + c.IV : "");
        const Result Enc = Run("raw --encrypt" + Options, Plain);
        EXPECT_EQ(Enc.Status, 0) << Enc.Err;
        EXPECT_EQ(ToHex(Enc.Out), ToHex(Expected)) << Options;
        // Decryption gets the same options, IV included, and reads the program's own output, so
        // the pair must agree as well as match the engine.
        EXPECT_EQ(ToHex(Run("raw --decrypt" + Options, Enc.Out).Out), ToHex(Plain)) << Options;
    }
}

TEST_F(Qmxcrypt, RequestFileWrittenByEncryptLinesIsReadBack) {
    SetEnv("QMX_PASSPHRASE", "Pa\xC3\xA9ss");  // UTF-8 text, keyed as its Windows-1252 bytes
    Write("request.txt", "Nome: Scuola\r\nCitta: Roma\nPaese: Italia\r\n\r\nFine");
    const Result Enc = Run("encrypt-lines " + Arg("request.txt") + " " + Arg("DatiKVZxQMX.txt"));
    ASSERT_EQ(Enc.Status, 0) << Enc.Err;
    EXPECT_EQ(Enc.Out, "");
    const std::vector<std::string> Lines{"Nome: Scuola", "Citta: Roma", "Paese: Italia", "", "Fine"};
    EXPECT_EQ(Read("DatiKVZxQMX.txt"), JoinLines(EncryptedInProcess("Pa\xE9ss", Lines), "\r\n"));

    // Lines that are no request: read-request names the file and prints none of them.
    const Result Req = Run("read-request " + Arg("DatiKVZxQMX.txt"));
    EXPECT_EQ(Req.Status, 1);
    EXPECT_EQ(Req.Out, "");
    EXPECT_EQ(Req.Err, "qmxcrypt read-request: " + Path("DatiKVZxQMX.txt") +
                           ": wrong passphrase, or not a request file (its first line is not the heading)\n");

    const Result Dec = Run("decrypt-lines --algorithm BLOWFISH", Read("DatiKVZxQMX.txt"));
    EXPECT_EQ(Dec.Status, 0) << Dec.Err;
    EXPECT_EQ(Dec.Out, JoinLines(Lines, "\r\n"));
}

TEST_F(Qmxcrypt, PassphraseSources) {
    const std::vector<std::string> Lines{"one line"};
    // Used twice: as the expected output of encryption and, further down, as the encrypted input
    // for the decrypting prompt.
    const std::string Sesame = JoinLines(EncryptedInProcess("sesame", Lines), "\r\n");

    // The first line of the file, without its break; the file wins over the environment.
    SetEnv("QMX_PASSPHRASE", "other");
    Write("pass", "sesame\r\nnot this");
    EXPECT_EQ(Run("encrypt-lines --passphrase-file " + Arg("pass"), "one line").Out, Sesame);
    // The same environment without the file option now gives the other result, which proves that
    // the variable was in force when the file won.
    EXPECT_EQ(Run("encrypt-lines", "one line").Out, JoinLines(EncryptedInProcess("other", Lines), "\r\n"));

    // A terminal: asked without echo, twice when encrypting, once when decrypting.
    if (!TerminalsCanBeDriven()) GTEST_SKIP() << "no terminal to drive here";
    // The prompt is reached when neither a file nor the variable supplies a passphrase, so the
    // variable set above has to go first. The skip before this line ends the test, which is why
    // the checks that need no terminal come earlier.
    SetEnv("QMX_PASSPHRASE", std::nullopt);
    Write("lines", "one line");
    Result R = RunOnTerminal("encrypt-lines " + Arg("lines"), {"sesame\n", "sesame\n"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Out, Sesame);
    EXPECT_EQ(R.Err.find("sesame"), std::string::npos) << "echoed: " << R.Err;
    EXPECT_NE(R.Err.find("Passphrase again: "), std::string::npos) << R.Err;
    Write("encrypted", Sesame);
    // One answer is typed. Decryption needs no confirmation, so the word "again" must not appear
    // in what the terminal shows.
    R = RunOnTerminal("decrypt-lines " + Arg("encrypted"), {"sesame\n"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Out, "one line\r\n");
    EXPECT_EQ(R.Err.find("again"), std::string::npos) << R.Err;
}

// A passphrase is UTF-8 text from every source and on every system, keyed as Windows-1252 as the
// request program keys its requests: the same typed passphrase reads the same files everywhere.
TEST_F(Qmxcrypt, APassphraseIsUtf8TextKeyedAsWindows1252) {
    const std::string Utf8 = "Pa\xC3\xA8s-\xE2\x82\xAC\xC2\x81";  // "Paès-€" and U+0081, byte 81
    const std::vector<std::string> Lines{"one line"};
    const std::string Expected = JoinLines(EncryptedInProcess("Pa\xE8s-\x80\x81", Lines), "\r\n");
    Write("lines", "one line");
    Write("utf8", Utf8 + "\n");
    Write("bom", "\xEF\xBB\xBF" + Utf8 + "\r\nsecond line");
    Write("latin1", "Pa\xE8s\n");
    Write("outside", "Pa\xC4\x81s\n");  // U+0101
    const struct {
        const char* Source;
        std::string Options;
        std::optional<std::string> Environment;
        std::string Err;  // empty: Expected is written
    } Cases[] = {
        {"environment", "", Utf8, ""},
        {"file", "--passphrase-file " + Arg("utf8"), {}, ""},
        {"file with a byte-order mark", "--passphrase-file " + Arg("bom"), {}, ""},
        {"file in Latin-1",
         "--passphrase-file " + Arg("latin1"),
         {},
         "the passphrase in the first line of " + Path("latin1") + " is not UTF-8 text"},
        {"file with a character outside",
         "--passphrase-file " + Arg("outside"),
         {},
         "the passphrase in the first line of " + Path("outside") +
             " holds a character outside Windows-1252"},
        {"environment with a character outside", "", "Pa\xC4\x81s",
         "the passphrase in QMX_PASSPHRASE holds a character outside Windows-1252"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Source);
        SetEnv("QMX_PASSPHRASE", C.Environment);
        const Result R = Run("encrypt-lines " + C.Options + " " + Arg("lines"));
        if (C.Err.empty()) {
            EXPECT_EQ(R.Status, 0) << R.Err;
            EXPECT_EQ(R.Out, Expected);
        } else {
            EXPECT_EQ(R.Status, 2);
            EXPECT_EQ(R.Err, "qmxcrypt encrypt-lines: " + C.Err + "\n");
        }
    }
    if (TerminalsCanBeDriven()) {  // typed at the prompt
        SetEnv("QMX_PASSPHRASE", std::nullopt);
        const Result R = RunOnTerminal("encrypt-lines " + Arg("lines"), {Utf8 + "\n", Utf8 + "\n"});
        EXPECT_EQ(R.Status, 0) << R.Err;
        EXPECT_EQ(R.Out, Expected);
    }
}

TEST_F(Qmxcrypt, EmptyOrMistypedPassphrasesAreRefused) {
    Write("lines", "one line");
    Write("empty", "");
    Write("empty-first-line", "\nsecond line");
    const struct {
        const char* Source;
        std::string Options;
        std::optional<std::string> Environment;
        std::vector<std::string> Typed;  // at the terminal, when not empty
        std::string Err;
    } Cases[] = {
        {"empty file",
         "--passphrase-file " + Arg("empty"),
         {},
         {},
         "the passphrase in the first line of " + Path("empty") + " is empty"},
        {"empty first line",
         "--passphrase-file " + Arg("empty-first-line"),
         {},
         {},
         "the passphrase in the first line of " + Path("empty-first-line") + " is empty"},
        // A passphrase file that cannot be opened is told of as every in file is.
        {"missing file",
         "--passphrase-file " + Arg("missing"),
         {},
         {},
         "Cannot open file \"" + Path("missing") + "\": "},
        {"folder",
         "--passphrase-file " + Quoted(Dir.string()),
         {},
         {},
         "Cannot open file \"" + Dir.string() + "\": Is a directory"},
        {"empty environment variable", "", "", {}, "the passphrase in QMX_PASSPHRASE is empty"},
        {"Ctrl-D at the prompt", "", {}, {"\x04"}, "no passphrase typed"},
        {"Enter at the prompt", "", {}, {"\n"}, "no passphrase typed"},
        {"a mistyped confirmation", "", {}, {"sesame\n", "sesane\n"}, "the two passphrases typed differ"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Source);
        SetEnv("QMX_PASSPHRASE", C.Environment);
        if (!C.Typed.empty() && !TerminalsCanBeDriven()) continue;
        for (const char* Command : {"encrypt-lines", "encrypt-file"}) {
            const std::string Args =
                std::string(Command) + " " + C.Options + " " + Arg("lines") + " " + Arg("out");
            const Result R = C.Typed.empty() ? Run(Args) : RunOnTerminal(Args, C.Typed);
            EXPECT_EQ(R.Status, 2) << Command;
            EXPECT_NE(R.Err.find("qmxcrypt " + std::string(Command) + ": " + C.Err), std::string::npos)
                << R.Err;
            EXPECT_FALSE(fs::exists(Path("out"))) << Command;
        }
    }
}

TEST_F(Qmxcrypt, HashPrintsOneLinePerFile) {
    Write("abc", "abc");
    Write("empty", "");
    const Result r = Run("hash --algorithm sha1 " + Arg("abc") + " " + Arg("empty"));
    EXPECT_EQ(r.Status, 0) << r.Err;
    // These are the standard SHA-1 digests of "abc" and of empty input, in argument order, each
    // written as a dollar sign and capital hex digits.
    EXPECT_EQ(r.Out,
              "$A9993E364706816ABA3E25717850C26C9CD0D89D\n$DA39A3EE5E6B4B0D3255BFEF95601890AFD80709\n");
}

TEST_F(Qmxcrypt, HashWithEveryAlgorithm) {
    Write("abc", "abc");
    const struct {
        // The first row gives no options and so fixes the default algorithm and size; the second
        // shows that --size picks another digest length of the same algorithm.
        std::string Options, Out;
    } Cases[] = {
        {"", "$976CD6254C337969E5913B158392A2921AF16FCA51F5601D486E0A9DE01156E7"},  // Haval, 256 bits
        {"--algorithm haval --size 128", "$D054232FE874D9C6C6DC8E6A853519EA"},
        {"--algorithm RipeMD-160", "$8EB208F7E05D987A9B044A8E98C6B087F15A0BFC"},
        {"--algorithm SHA1", "$A9993E364706816ABA3E25717850C26C9CD0D89D"},
    };
    for (const auto& c : Cases) {
        const Result r = Run("hash " + c.Options + " " + Arg("abc"));
        EXPECT_EQ(r.Status, 0) << c.Options << r.Err;
        EXPECT_EQ(r.Out, c.Out + "\n") << c.Options;
    }
}

TEST_F(Qmxcrypt, FileCommandsRoundTripAndRefuseAWrongPassphrase) {
    // The encrypted file of CAST5 in CBC mode from another implementation (check block, body, tail).
    const std::string Plain = "The quick brown fox jumps over the lazy dog";
    // 75 bytes: the 32-byte check block and 43 bytes for the 43 of Plain, so nothing is padded.
    // The body is five 8-byte blocks and the tail is 3 bytes.
    const std::string Encrypted = FromHex(
        "69C55DD06468F1F62560DCFD9E3FEC14A1ABA210AD30B8E6F607E00324F4D5CDB4D43DF3B522248C3EDD2C849AF269D0FC"
        "A060D896E466BD2F82A53372EAE6CA9DE2CF5B7909E3E46A4953");
    Write("plain", Plain);
    SetEnv("QMX_PASSPHRASE", "secret");
    Result r = Run("encrypt-file --algorithm cast128 " + Arg("plain") + " " + Arg("enc"));
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "File encrypted\n");
    EXPECT_EQ(r.Err, "");
    // Comparing with fixed bytes requires that the same passphrase and input give the same file on
    // every run; a random element in the format would break this and the exchange with the other
    // implementation.
    EXPECT_EQ(ToHex(Read("enc")), ToHex(Encrypted));

    r = Run("decrypt-file --algorithm Cast128 " + Arg("enc") + " " + Arg("dec"));
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "File decrypted\n");
    EXPECT_EQ(Read("dec"), Plain);

    const struct {
        // One row changes the case of a single letter in the passphrase, the other keeps the
        // passphrase and changes the cipher. Both must end the same way, as the message cannot
        // tell which of the two was wrong.
        const char *Algorithm, *Passphrase;
    } Wrong[] = {{"Cast128", "Secret"}, {"IDEA", "secret"}};
    for (const auto& w : Wrong) {
        SetEnv("QMX_PASSPHRASE", w.Passphrase);
        // The output file starts with contents, so that the final check can tell an emptied file
        // from one that was left alone.
        Write("dec", "old contents");
        r = Run(std::string("decrypt-file --algorithm ") + w.Algorithm + " " + Arg("enc") + " " + Arg("dec"));
        // Status 1 is kept for this outcome, so a script can tell a wrong passphrase from the
        // failures that return 2.
        EXPECT_EQ(r.Status, 1) << w.Algorithm;
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, "Incorrect passphrase\n");
        EXPECT_TRUE(fs::exists(Path("dec")));
        // The output file remains but holds nothing: its old contents are gone and no wrongly
        // decrypted bytes are left in it.
        EXPECT_EQ(Read("dec"), "");
    }
}

TEST_F(Qmxcrypt, FailuresGiveOneLineAndStatusTwo) {
    Write("bad.txt", B64Encode("x") + "\r\nabc\r\n");
    Write("abc", "abc");
    const std::string Key57(114, 'A');
    const struct {
        std::string Args, Stdin;
        std::optional<std::string> Passphrase, KeyHex;
        std::string Err;
    } Cases[] = {
        {"frobnicate", "", {}, {}, "qmxcrypt: unknown command \"frobnicate\" (qmxcrypt --help lists them)"},
        {"raw --mode ecb --encrypt",
         "1234567",
         {},
         "0011223344556677",
         "qmxcrypt raw: ecb needs whole blocks: 7 bytes of input is not a multiple of 8 (see qmxcrypt raw "
         "--help)"},
        {"raw --mode ofb --encrypt",
         "",
         {},
         "00",
         "qmxcrypt raw: --mode must be ecb, cbc or cfb8 (see qmxcrypt raw --help)"},
        {"raw --mode cbc --encrypt --decrypt",
         "",
         {},
         "00",
         "qmxcrypt raw: give one of --encrypt and --decrypt (see qmxcrypt raw --help)"},
        {"raw --mode cbc --encrypt",
         "",
         {},
         {},
         "qmxcrypt raw: no key: set QMX_KEY_HEX to the key in hexadecimal (see qmxcrypt raw --help)"},
        {"raw --mode cbc --encrypt",
         "",
         {},
         "0G",
         "qmxcrypt raw: QMX_KEY_HEX is not hexadecimal bytes (see qmxcrypt raw --help)"},
        {"raw --mode cbc --encrypt", "", {}, Key57, "qmxcrypt raw: Blowfish: Invalid key size - 456"},
        {"raw --mode cbc --encrypt --iv 0011",
         "",
         {},
         "00",
         "qmxcrypt raw: --iv must be 8 bytes for Blowfish (see qmxcrypt raw --help)"},
        {"raw --algorithm Serpent --mode cbc --encrypt",
         "",
         {},
         "00",
         "qmxcrypt raw: unknown algorithm \"Serpent\" (qmxcrypt list shows the ciphers)"},
        {"encrypt-lines --colour",
         "",
         "x",
         {},
         "qmxcrypt encrypt-lines: unknown option --colour (see qmxcrypt encrypt-lines --help)"},
        {"read-request",
         "",
         "x",
         {},
         "qmxcrypt read-request: missing argument (see qmxcrypt read-request --help)"},
        {"read-request " + Arg("bad.txt"),
         "",
         {},
         {},
         "qmxcrypt read-request: no passphrase: set QMX_PASSPHRASE or give --passphrase-file FILE (see "
         "qmxcrypt "
         "read-request --help)"},
        {"decrypt-lines " + Arg("bad.txt") + " " + Arg("out.txt"),
         "",
         "x",
         {},
         "qmxcrypt decrypt-lines: Base64: Incorrect string format"},
        {"hash --algorithm SHA1 --size 128 " + Arg("abc"),
         "",
         {},
         {},
         "qmxcrypt hash: SHA1 has no digest size 128 (see qmxcrypt hash --help)"},
        {"hash --size 4294967456 " + Arg("abc"),
         "",
         {},
         {},
         "qmxcrypt hash: --size 4294967456 is not a number of bits (see qmxcrypt hash --help)"},
        {"hash --size -160 " + Arg("abc"),
         "",
         {},
         {},
         "qmxcrypt hash: --size -160 is not a number of bits (see qmxcrypt hash --help)"},
        {"hash --size 160x " + Arg("abc"),
         "",
         {},
         {},
         "qmxcrypt hash: --size 160x is not a number of bits (see qmxcrypt hash --help)"},
        {"hash --algorithm SHA1 " + Arg("abc") + " " + Arg("missing"),
         "",
         {},
         {},
         "qmxcrypt hash: " + OpenError(Path("missing"))},
        {"encrypt-file " + Arg("abc") + " " + Arg("./abc"),
         "",
         "x",
         {},
         "qmxcrypt encrypt-file: The out filename must be different from the in filename"},
        {"decrypt-file " + Arg("missing") + " " + Arg("out.txt"),
         "",
         "x",
         {},
         "qmxcrypt decrypt-file: " + OpenError(Path("missing"))},
        {"decrypt-file " + Arg("abc") + " " + Arg("out.txt"),
         "",
         "x",
         {},
         "qmxcrypt decrypt-file: Cannot read file \"" + Path("abc") +
             "\": an encrypted file begins with a 32-byte check block"},
        {"encrypt-file " + Arg("abc"),
         "",
         "x",
         {},
         "qmxcrypt encrypt-file: missing argument (see qmxcrypt encrypt-file --help)"},
    };
    for (const auto& c : Cases) {
        SetEnv("QMX_PASSPHRASE", c.Passphrase);
        SetEnv("QMX_KEY_HEX", c.KeyHex);
        const Result r = Run(c.Args, c.Stdin);
        EXPECT_EQ(r.Status, 2) << c.Args;
        EXPECT_EQ(r.Err, c.Err + "\n") << c.Args;
        EXPECT_EQ(r.Out, "") << c.Args;
    }
    EXPECT_FALSE(fs::exists(Path("out.txt"))) << "OUT must not be created when decryption fails";
}
