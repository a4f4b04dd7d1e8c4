// The maker's side of qmxcrypt: request files read into a table, and digests as the sum tools give them.
// Peers check the output: Python's json and csv parse the tables, coreutils' sha1sum checks the lists.
#include <gtest/gtest.h>

#include "engines/base64.h"
#include "engines/blowfish.h"
#include "qmxcrypt_fixture.h"
#include "request/request_record.h"
#include "request/request_text.h"
#include "workbench/lines.h"
#include "workbench/string_crypt.h"

using namespace qmx::request;
using namespace qmx::workbench;
using namespace qmxtest;

namespace {

const std::string Passphrase = "Qm8xDemo";

// The request file the program writes, with a fixed clock and fixed machine data.
std::vector<std::string> RequestLines(const TRequestEntries& Fields) {
    TRequestState State;
    State.VarData = RequestDateTime("14/12/2026 09.30.15");
    State.LocalIp = "192.0.2.7";
    State.DtHDs = "1A2B3C4D";
    return ComposeRequestLines(State, Fields);
}

std::string Encrypted(std::vector<std::string> Lines, const std::string& Key = Passphrase) {
    TDCP_blowfish Cipher;
    EncryptStrings(Cipher, Key, Lines);
    return JoinLines(Lines, "\r\n");
}

// Parses the table with Python and compares it with the expected records, written in Windows-1252 so
// that Python's own codec checks the conversion. Prints what differs; exits 0 when nothing does.
// In CSV a control character is escaped, a would-be formula gets an apostrophe and a would-be number
// or date the text formula ="...".
const char* const TableCheck = R"PY(
import csv, io, json, re, sys
expected = [r.split('\x1f') for r in open(sys.argv[1], encoding='cp1252', newline='').read().split('\x1e') if r]
names = ['file', 'date_time', 'ip_address', 'name', 'street', 'city_country', 'email', 'product',
         'volume_serial', 'hw_profile']
raw = open(sys.argv[3], 'rb').read()
data = raw.decode('utf-8')
def shown(v):
    return ''.join('\\x%02x' % ord(c) if ord(c) < 0x20 or ord(c) == 0x7f else
                   '\\u%04x' % ord(c) if 0x80 <= ord(c) <= 0x9f else c for c in v)
def cell(v):
    v = shown(v)
    if v[:1] in ('=', '+', '-', '@'):
        return "'" + v
    return '="' + v + '"' if re.fullmatch(r'[0-9 .,:/+eE%-]*[0-9][0-9 .,:/+eE%-]*', v) else v
if sys.argv[2] == 'json':
    got = [[obj[n] for n in names] for obj in json.loads(data)]
    assert all(list(obj) == names for obj in json.loads(data)), 'keys'
else:
    assert raw.startswith(b'\xef\xbb\xbf'), 'a byte-order mark'
    data = data[1:]
    assert '\r\n' in data and '\n' not in data.replace('\r\n', ''), 'rows end with CRLF'
    rows = list(csv.reader(io.StringIO(data, newline=''), strict=True))
    assert rows[0] == names, rows[0]
    got = rows[1:]
    expected = [[cell(v) for v in r] for r in expected]
if got != expected:
    print('got     ', got)
    print('expected', expected)
    sys.exit(1)
)PY";

}  // namespace

TEST(RequestRecord, ReasonsForLinesThatAreNoRequest) {
    const auto Good =
        RequestLines({"Anna", "Rossi", "Via Roma 1", "Roma", "", "Italia", "a@b.it", "QMX01", "G"});
    auto Tagless = Good;
    Tagless[4] = "Via Roma 1";
    auto Extra = Good;
    Extra.push_back("");
    Extra.push_back("");
    const struct {
        std::vector<std::string> Lines;
        std::string Error;
    } Cases[] = {
        {Good, ""},
        {Extra, ""},  // empty lines after the tenth
        {{}, "wrong passphrase, or not a request file (its first line is not the heading)"},
        {{" %0& ORDINE GRATUITO PER SCUOLE"},
         "wrong passphrase, or not a request file (its first line is not the heading)"},
        {{Good.begin(), Good.begin() + 7}, "cut short: 7 of 10 lines"},
        {Tagless, "line 5 lacks its tag \" %4& \""},
        {[&] {
             auto l = Good;
             l.push_back("x");
             return l;
         }(),
         "11 lines where a request has 10"},
    };
    for (const auto& c : Cases) {
        const TRequestRecord r = RecordFromRequestLines(c.Lines);
        EXPECT_EQ(r.Error, c.Error);
        if (c.Error.empty()) {
            EXPECT_EQ(r.Fields[0], "14/12/2026-09.30.15");
            EXPECT_EQ(r.Fields[2], "Anna - Rossi");
            EXPECT_EQ(r.Fields[4], "Roma  Italia");  // the three boxes as written, the empty one too
            EXPECT_EQ(r.Fields[8], "G");
        } else {
            EXPECT_EQ(r.Fields[0], "");
        }
    }
}

TEST_F(Qmxcrypt, ReadRequestTablesParseBackWithBadFilesNamed) {
    SetEnv("QMX_PASSPHRASE", Passphrase);
    // Accents, the euro sign and curly quotes of the code page; commas, quotes, a backslash, a control
    // character and a would-be formula that the two formats must carry.
    const TRequestEntries Accents{"Jos\xE9 \x93Pepe\x94",
                                  "M\xFCller, \x80uro",
                                  "=HYPERLINK(\"http://x\")",
                                  "Universit\xE0 \"Ca' Foscari\"",
                                  "Venezia",
                                  "Italia",
                                  "jose@uni.it",
                                  "QMXTAV_SI_Word",
                                  "0f8fad5b-d9cb-469f-a165-70867728950e"};
    const TRequestEntries Plain{"Scuola", "", "Via\\Verdi\x01 2", "Roma", "", "", "s@x.it", "QMXMIR", ""};
    Write("a.txt", Encrypted(RequestLines(Accents)));
    Write("b.txt", Encrypted(RequestLines(Plain)));
    Write("wrong.txt", Encrypted(RequestLines(Plain), "Other123"));
    const auto Whole = RequestLines(Plain);
    Write("cut.txt", Encrypted({Whole.begin(), Whole.begin() + 6}));
    std::string Foreign;
    for (int i = 0; i < 10; ++i)
        Foreign += B64Encode("a line of some other file " + std::to_string(i)) + "\r\n";
    Write("foreign.txt", Foreign);
    Write("text.txt", "not base64 at all\r\n");

    std::string Expected;
    for (const auto& [File, Fields] : {std::pair{"a.txt", Accents}, std::pair{"b.txt", Plain}}) {
        Expected += Path(File);
        for (const auto& Line : RequestLines(Fields)) {
            if (Line == RequestHeading) continue;
            Expected += "\x1f" + Line.substr(5);
        }
        Expected += "\x1e";
    }
    Write("expected", Expected);
    Write("check.py", TableCheck);

    const std::string Files = Arg("a.txt") + " " + Arg("wrong.txt") + " " + Arg("cut.txt") + " " +
                              Arg("b.txt") + " " + Arg("foreign.txt") + " " + Arg("text.txt");
    for (const char* Format : {"json", "csv"}) {
        const Result r = Run(std::string("read-request --format ") + Format + " " + Files);
        EXPECT_EQ(r.Status, 1) << Format;
        const std::string Heading =
            "wrong passphrase, or not a request file (its first line is not the heading)";
        EXPECT_EQ(r.Err, "qmxcrypt read-request: " + Path("wrong.txt") + ": " + Heading +
                             "\nqmxcrypt read-request: " + Path("cut.txt") + ": cut short: 6 of 10 lines\n" +
                             "qmxcrypt read-request: " + Path("foreign.txt") + ": " + Heading +
                             "\nqmxcrypt read-request: " + Path("text.txt") +
                             ": Base64: Incorrect string format\n");
        Write("table", r.Out);
        const std::string Check = "python3 " + Arg("check.py") + " " + Arg("expected") + " " + Format + " " +
                                  Arg("table") + " >" + Arg("check.out") + " 2>&1";
        EXPECT_EQ(std::system(Check.c_str()), 0) << Read("check.out") << r.Out;
    }

    const Result Good = Run("read-request --format csv " + Arg("b.txt"));
    EXPECT_EQ(Good.Status, 0) << Good.Err;
    const Result NoneGood = Run("read-request --format json " + Arg("cut.txt"));
    EXPECT_EQ(NoneGood.Status, 1);
    EXPECT_EQ(NoneGood.Out, "[]\n");
}

TEST_F(Qmxcrypt, ReadRequestUsage) {
    SetEnv("QMX_PASSPHRASE", Passphrase);
    const Result Two = Run("read-request " + Arg("a.txt") + " " + Arg("b.txt"));
    EXPECT_EQ(Two.Status, 2);
    EXPECT_EQ(Two.Err,
              "qmxcrypt read-request: more than one FILE needs --format json or csv (see qmxcrypt "
              "read-request --help)\n");
    const Result Xml = Run("read-request --format xml " + Arg("a.txt"));
    EXPECT_EQ(Xml.Status, 2);
    EXPECT_EQ(Xml.Out, "");
}

TEST_F(Qmxcrypt, HashSumIsCheckedBySha1sum) {
    // Names that the sum tools write escaped, and one with a blank.
    for (const char* Name : {"plain", "with blank", "back\\slash", "new\nline", "empty"})
        Write(Name, std::string(Name) == "empty" ? "" : std::string(3000, Name[0]));
    const std::string Cd = "cd " + Dir.string() + " && ";
    const Result Sum =
        Run("hash --algorithm SHA1 --sum plain 'with blank' 'back\\slash' 'new\nline' empty", "", Cd);
    ASSERT_EQ(Sum.Status, 0) << Sum.Err;
    EXPECT_NE(Sum.Out.find("  back\\\\slash\n\\"), std::string::npos)
        << Sum.Out;  // escaped, as sha1sum writes
    Write("list", Sum.Out);
    const std::string Check = Cd + "sha1sum -c list >check.out 2>&1";
    EXPECT_EQ(std::system(Check.c_str()), 0) << Read("check.out");
    EXPECT_EQ(Read("check.out"), "plain: OK\nwith blank: OK\nback\\slash: OK\n\\new\\nline: OK\nempty: OK\n");

    const Result Own = Run("hash --algorithm sha1 --check list", "", Cd);
    EXPECT_EQ(Own.Status, 0) << Own.Err;
    EXPECT_EQ(Own.Out, Read("check.out"));

    // Haval's default 256 bits round trip through the list too.
    const Result Haval = Run("hash --sum plain empty", "", Cd);
    Write("haval.list", Haval.Out);
    EXPECT_EQ(Run("hash --check haval.list", "", Cd).Out, "plain: OK\nempty: OK\n");
}

// The summary lines of a check's stderr (warnings, an empty list), the program's name taken off.
std::string Summary(const std::string& Err, const std::string& Program) {
    std::string Lines;
    std::size_t Start = 0;
    for (std::size_t End; (End = Err.find('\n', Start)) != std::string::npos; Start = End + 1) {
        const std::string Line = Err.substr(Start, End - Start);
        if (Line.starts_with(Program) && (Line.find("WARNING") != std::string::npos ||
                                          Line.find("checksum lines found") != std::string::npos))
            Lines += Line.substr(Program.size()) + "\n";
    }
    return Lines;
}

TEST_F(Qmxcrypt, HashCheckAnswersAsSha1sumDoes) {
    Write("x", "a");
    Write("cr\r", "b");
    const std::string Ok = "86f7e437faa5a7fce15d1ddcb9eaeaea377667b8";  // of "a"
    const std::string Cr = "e9d71f5ee7c92d6dc9e92ffdad17b8bd49418f98";  // of "b"
    const std::string Lists[] = {
        Ok + "  x\n",
        Ok + "  x\r\n" + std::string(40, '0') + "  x\n",  // CRLF, a mismatch
        "# comment\n\n" + Ok + " *x\ngarbage\n" + Ok +
            "  missing\n",  // binary mark, misformatted, unreadable
        "86F7E437FAA5A7FCE15D1DDCB9EAEAEA377667B8 x\n" + Ok + "  x\n",  // one blank fixes the form
        Ok + "  x\n" + Ok + " x\n   \n",
        "\\" + Ok + "  we\\\\ird\n\\" + Ok + "  bad\\q\n",
        "# nothing\n\n",
        Ok.substr(1) + "  x\n",
        Ok + "  x\rjunk\n" + Ok + "  x\n",             // a lone CR is part of the name
        "\\" + Cr + "  cr\\r\n\\" + Ok + "  cr\\r\n",  // an escaped CR
        Ok + "  cr\r\r\n",                             // one CR dropped, the next is the name's
        "SHA1 (x) = " + Ok + "\nSHA1(x)=" + Ok +
            "\n \tSHA1 (x)  =\t86F7E437FAA5A7FCE15D1DDCB9EAEAEA377667B8\n",
        "SHA1 (x) =" + Ok + " \nSHA1 (x) = \nSHA1 x = " + Ok + "\nSHA1 (a) b) = " + Ok + "\n",
        "\\SHA1 (cr\\r) = " + Cr + "\nSHA1 (cr\\r) = " + Cr + "\n" + Ok + "  x\n",
        Ok + "  x" + std::string(1, '\0') + "junk\n" + Ok + "  x",  // a NUL ends the name; no last LF
        "\r\n\r\n#" + Ok + "  x\n",
    };
    const std::string Cd = "cd " + Dir.string() + " && ";
    for (const auto& List : Lists) {
        SCOPED_TRACE(List);
        Write("list", List);
        const Result Peer = RunShell(Cd + "sha1sum -c list");
        const Result Own = Run("hash --algorithm SHA1 --check list", "", Cd);
        EXPECT_EQ(Own.Status, Peer.Status);
        EXPECT_EQ(Own.Out, Peer.Out);
        EXPECT_EQ(Summary(Own.Err, "qmxcrypt hash: "), Summary(Peer.Err, "sha1sum: "));
    }
    // The list on stdin, and a list that cannot be opened.
    const std::string List = Ok + "  x\n" + Ok + "  -\n" + std::string(40, '1') + "  x\n";
    Write("list", List);
    const Result Peer = RunShell(Cd + "sha1sum -c - <list");
    const Result Own = Run("hash --algorithm SHA1 --check -", List, Cd);
    EXPECT_EQ(Own.Status, Peer.Status);
    EXPECT_EQ(Own.Out, Peer.Out);
    EXPECT_EQ(Summary(Own.Err, "qmxcrypt hash: "), Summary(Peer.Err, "sha1sum: "));
    for (const char* Missing : {"absent", "."}) {
        SCOPED_TRACE(Missing);
        EXPECT_EQ(Run(std::string("hash --algorithm SHA1 --check ") + Missing, "", Cd).Status,
                  RunShell(Cd + "sha1sum -c " + Missing).Status);
    }
}

// A list line naming "-" checks standard input, as sha1sum -c does, never a file called "-"; and
// "hash -" hashes standard input.
TEST_F(Qmxcrypt, AListedDashIsStandardInput) {
    const std::string Ok = "86f7e437faa5a7fce15d1ddcb9eaeaea377667b8";  // of "a"
    Write("list", Ok + "  -\n");
    const std::string Cd = "cd " + Dir.string() + " && ";
    const struct {
        const char *What, *Input, *DashFile;
    } Cases[] = {
        {"genuine input, another file called -", "a", "b"},
        {"tampered input, a matching file called -", "b", "a"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        Write("-", C.DashFile);
        Write("input", C.Input);
        const Result Peer = RunShell(Cd + "sha1sum -c list <input");
        const Result Own = Run("hash --algorithm SHA1 --check list", C.Input, Cd);
        EXPECT_EQ(Own.Out, Peer.Out);
        EXPECT_EQ(Own.Status, Peer.Status);
    }
    EXPECT_EQ(Run("hash --algorithm SHA1 --sum -", "a", Cd).Out, RunShell(Cd + "printf a | sha1sum -").Out);
}

// One list line is bounded: a list without line ends is refused at the bound, in constant memory, the
// line named; the lines before it are checked.
TEST_F(Qmxcrypt, AListLineBeyondTheBoundEndsTheCheck) {
    Write("x", "a");
    const std::string Ok = "86f7e437faa5a7fce15d1ddcb9eaeaea377667b8  x\n";
    Write("long", Ok + Ok + std::string(70000, 'f'));
    const std::string Cd = "cd " + Dir.string() + " && ";
    const std::string TooLong = "\": line 3 is longer than 65536 bytes\n";
    const Result Long = Run("hash --algorithm SHA1 --check long", "", Cd);
    EXPECT_EQ(Long.Status, 1);
    EXPECT_EQ(Long.Out, "x: OK\nx: OK\n");
    EXPECT_EQ(Long.Err, "qmxcrypt hash: Cannot read file \"long" + TooLong);
    const Result Endless = Run("hash --algorithm SHA1 --check /dev/zero");
    EXPECT_EQ(Endless.Status, 1);
    EXPECT_EQ(Endless.Err,
              "qmxcrypt hash: Cannot read file \"/dev/zero\": line 1 is longer than 65536 bytes\n");
}

// A name ending in a carriage return is written escaped: its line cannot pass for the name without it,
// so a tampered file is found out however the list is checked.
TEST_F(Qmxcrypt, AListedNameEndingInACarriageReturnIsNoOtherFile) {
    Write("setup.exe\r", "the listed program");
    Write("setup.exe", "a clean program beside it");
    const std::string Cd = "cd " + Dir.string() + " && ";
    const Result Sum = Run("hash --algorithm SHA1 --sum 'setup.exe\r'", "", Cd);
    ASSERT_EQ(Sum.Status, 0) << Sum.Err;
    EXPECT_TRUE(Sum.Out.starts_with("\\")) << Sum.Out;
    EXPECT_TRUE(Sum.Out.ends_with("  setup.exe\\r\n")) << Sum.Out;
    Write("SHA1SUMS", Sum.Out);
    Write("setup.exe\r", "a tampered program");
    const Result Peer = RunShell(Cd + "sha1sum -c SHA1SUMS");
    const Result Own = Run("hash --algorithm SHA1 --check SHA1SUMS", "", Cd);
    EXPECT_EQ(Peer.Out, "setup.exe\r: FAILED\n");
    EXPECT_EQ(Peer.Status, 1);
    EXPECT_EQ(Own.Out, Peer.Out);
    EXPECT_EQ(Own.Status, Peer.Status);
}

TEST_F(Qmxcrypt, TableNamesFilesInValidUtf8AndVersionAnswers) {
    SetEnv("QMX_PASSPHRASE", Passphrase);
    // A name saved in a single-byte code page beside a UTF-8 one: the lone byte becomes U+FFFD.
    Write("caf\xE9 \xC3\xA8.txt",
          Encrypted(RequestLines({"Scuola", "", "Via", "Roma", "", "", "s@x.it", "QMXMIR", ""})));
    const Result r = Run("read-request --format json " + Arg("caf\xE9 \xC3\xA8.txt"));
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("caf\xEF\xBF\xBD \xC3\xA8.txt\""), std::string::npos) << r.Out;
    Write("table", r.Out);
    const std::string Parse =
        "python3 -c 'import json,sys; json.load(open(sys.argv[1], encoding=\"utf-8\"))' " + Arg("table") +
        " 2>" + Arg("check.out");
    EXPECT_EQ(std::system(Parse.c_str()), 0) << Read("check.out");

    const Result Version = Run("--version");
    EXPECT_EQ(Version.Status, 0);
    EXPECT_EQ(Version.Out.rfind("qmxcrypt ", 0), 0u) << Version.Out;
}

// Anyone who holds the program holds its passphrase, so a request can be crafted: what its fields hold
// must reach the maker's terminal as text, never as cursor moves, line erasures or clipboard requests.
TEST_F(Qmxcrypt, ReadRequestShowsControlCharactersEscapedInEveryFormat) {
    SetEnv("QMX_PASSPHRASE", Passphrase);
    // CSI moves and an erasure, OSC 52 (set the clipboard) ended by BEL, the C1 OSC, a tab, DEL.
    const TRequestEntries Crafted{"Scuola\x1b[1A\x1b[1G\x1b[2K",
                                  "Via Falsa 9",
                                  "\x1b]52;c;ZXZpbA==\x07",
                                  "Roma",
                                  "\x9d"
                                  "0;title\x1b\\",
                                  "It\talia\x7f",
                                  "s@x.it",
                                  "QMXMIR",
                                  ""};
    Write("crafted.txt", Encrypted(RequestLines(Crafted)));
    const struct {
        const char* Format;
        std::vector<std::string> Shown;
    } Cases[] = {
        {"",
         {"Scuola\\x1b[1A\\x1b[1G\\x1b[2K", "\\x1b]52;c;ZXZpbA==\\x07", "\\u009d0;title\\x1b\\",
          "It\\x09alia\\x7f"}},
        {"--format csv ",
         {"Scuola\\x1b[1A\\x1b[1G\\x1b[2K", "\\x1b]52;c;ZXZpbA==\\x07", "\\u009d0;title\\x1b\\",
          "It\\x09alia\\x7f"}},
        {"--format json ",
         {"Scuola\\u001b[1A\\u001b[1G\\u001b[2K", "\\u001b]52;c;ZXZpbA==\\u0007", "\\u009d0;title\\u001b\\\\",
          "It\\talia\\u007f"}},
    };
    for (const auto& c : Cases) {
        const Result r = Run(std::string("read-request ") + c.Format + Arg("crafted.txt"));
        EXPECT_EQ(r.Status, 0) << c.Format << r.Err;
        for (const std::string& Shown : c.Shown)
            EXPECT_NE(r.Out.find(Shown), std::string::npos) << c.Format << Shown << "\n" << r.Out;
        for (const char* Control : {"\x1b", "\x07", "\x7f", "\xc2\x9d", "\t"})
            EXPECT_EQ(r.Out.find(Control), std::string::npos)
                << c.Format << " lets a control character through";
    }
}

TEST_F(Qmxcrypt, ReadRequestWithAWrongPassphraseSaysSoAndExitsOneInEveryFormat) {
    Write("a.txt",
          Encrypted(RequestLines({"Scuola", "", "Via", "Roma", "", "", "s@x.it", "QMXMIR", ""}), "Other123"));
    Write("bad.txt", B64Encode("x") + "\r\nabc\r\n");
    SetEnv("QMX_PASSPHRASE", Passphrase);
    const std::string Wrong =
        "qmxcrypt read-request: " + Path("a.txt") +
        ": wrong passphrase, or not a request file (its first line is not the heading)\n";
    const std::string NotBase64 =
        "qmxcrypt read-request: " + Path("bad.txt") + ": Base64: Incorrect string format\n";
    for (const std::string Format : {"", "--format csv ", "--format json "}) {
        for (const auto& [File, Err] : {std::pair{"a.txt", Wrong}, std::pair{"bad.txt", NotBase64}}) {
            const Result r = Run("read-request " + Format + Arg(File));
            EXPECT_EQ(r.Status, 1) << Format << File;
            EXPECT_EQ(r.Err, Err) << Format;
            if (Format.empty()) {
                EXPECT_EQ(r.Out, "") << "no garbage on stdout";
            }
        }
    }
}

// A request written by an older program on a Polish system holds Windows-1250 bytes.
TEST_F(Qmxcrypt, ReadRequestReadsAnotherCodePageWhenToldWhich) {
    SetEnv("QMX_PASSPHRASE", Passphrase);
    Write("pl.txt", Encrypted(RequestLines({"Szko\xB3"
                                            "a",
                                            "\xA3\xF3"
                                            "d\x9F",
                                            "Ul. \x8Cwi\xEAtego 3", "Krak\xF3w", "", "Polska", "s@x.pl",
                                            "QMXMIR", ""})));
    const Result Plain = Run("read-request --codepage 1250 " + Arg("pl.txt"));
    EXPECT_EQ(Plain.Status, 0) << Plain.Err;
    EXPECT_NE(Plain.Out.find(" %3& Szko\xC5\x82"
                             "a - \xC5\x81\xC3\xB3"
                             "d\xC5\xBA\n"),
              std::string::npos)
        << Plain.Out;
    EXPECT_NE(Plain.Out.find("Ul. \xC5\x9A"
                             "wi\xC4\x99tego 3"),
              std::string::npos)
        << Plain.Out;
    const Result Json = Run("read-request --format json --codepage 1250 " + Arg("pl.txt"));
    EXPECT_NE(Json.Out.find("\"Krak\xC3\xB3w  Polska\""), std::string::npos) << Json.Out;
    // Without it the bytes are read as Windows-1252, the program's own code page.
    const Result Western = Run("read-request " + Arg("pl.txt"));
    EXPECT_NE(Western.Out.find("Szko\xC2\xB3"
                               "a"),
              std::string::npos)
        << Western.Out;

    for (const char* Given : {"1254", "65001", "12x", "-1250", ""}) {
        const Result r = Run(std::string("read-request --codepage=") + Given + " " + Arg("pl.txt"));
        EXPECT_EQ(r.Status, 2) << Given;
        EXPECT_EQ(r.Err, std::string("qmxcrypt read-request: --codepage ") + Given +
                             " is not 1250, 1251, 1252 or 1253 (see qmxcrypt read-request --help)\n");
    }
}

// What the maker's spreadsheet makes of the table, through LibreOffice itself: the accents and the
// digit fields as written. Headless LibreOffice 7.4 skips the import dialog, which on a double-click
// takes a file with a UTF-8 byte-order mark for UTF-8 with the dialog's defaults: the test gives the
// converter those options.
TEST_F(Qmxcrypt, LibreOfficeOpensTheCsvWithAccentsAndSerialsAsWritten) {
    if (std::system(
            "command -v soffice >/dev/null 2>&1 && /usr/bin/python3 -c 'import openpyxl' 2>/dev/null") != 0)
        GTEST_SKIP() << "needs soffice and python3-openpyxl (scripts/install-deps)";
    SetEnv("QMX_PASSPHRASE", Passphrase);
    TRequestState State;
    State.VarData = RequestDateTime("14/12/2026 09:30:15");
    State.LocalIp = "192.0.2.7";
    State.DtHDs = "00001E05";
    Write("a.txt",
          Encrypted(ComposeRequestLines(State, {"Giosu\xE8", "Carducci", "00123", "Citt\xE0 di Castello", "",
                                                "Italia", "g@x.it", "QMXMIR", "-5"})));
    const Result r = Run("read-request --format csv " + Arg("a.txt"));
    ASSERT_EQ(r.Status, 0) << r.Err;
    Write("table.csv", r.Out);
    const std::string Convert =
        "cd " + Quoted(Dir.string()) + " && HOME=" + Quoted(Dir.string()) +
        " soffice --headless --infilter=CSV:44,34,76,1,,1033,false,false,false,false,false,-1,true"
        " --convert-to xlsx table.csv >soffice.out 2>&1";
    ASSERT_EQ(std::system(Convert.c_str()), 0) << Read("soffice.out");
    const std::string Cells =
        "/usr/bin/python3 -c 'import openpyxl, sys\n"
        "rows = list(openpyxl.load_workbook(sys.argv[1], "
        "data_only=True).active.iter_rows(values_only=True))\n"
        "print(\"\\x1f\".join(repr(v) for v in rows[1]))' " +
        Arg("table.xlsx") + " >" + Arg("cells") + " 2>&1";
    ASSERT_EQ(std::system(Cells.c_str()), 0) << Read("cells");
    // Appended, not "'" + Path(...): GCC 12 warns wrongly (-Wrestrict) on a literal plus a temporary.
    std::string Expected(1, '\'');
    Expected += Path("a.txt");
    EXPECT_EQ(Read("cells"), Expected +
                                 "'\x1f'14/12/2026-09:30:15'\x1f'192.0.2.7'\x1f'Giosu\xC3\xA8 - Carducci'"
                                 "\x1f'00123'\x1f'Citt\xC3\xA0 di Castello  "
                                 "Italia'\x1f'g@x.it'\x1f'QMXMIR'\x1f'00001E05'\x1f\"'-5\"\n");
}
