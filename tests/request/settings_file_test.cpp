// The settings file: values read exactly as written, what a missing or invalid setting reports (the
// rule it broke), and that no value is ever shown.
#include <gtest/gtest.h>

#include <filesystem>

#include "request/settings_file.h"
#include "support/files.h"

using namespace qmx::request;

namespace {

// Both addresses are required, so a body about another setting adds them to get past that check.
// They carry no section header and must therefore follow directly on keys of [request], before any
// [ftp].
const char* const Mails = "order_mail=o@x.example\ntech_mail=t@x.example\n";

// Each call of Load writes a new file and leaves its name in path, so a test can look for that
// name in the message afterwards. Error is set on every call, Out only when the load succeeds.
class Settings : public testing::Test {
protected:
    // Writes Body to a settings file of its own and loads it.
    bool Load(const std::string& Body, TRequestSettings& Out, std::string& Error) {
        path = (dir.Root() / ("qmxreg" + std::to_string(++number) + ".ini")).string();
        qmxtest::WriteFile(path, Body);
        TSettingsResult loaded = LoadSettings(path);
        Error = loaded.Error;
        if (loaded.Ok()) Out = std::move(loaded.Settings);
        return loaded.Ok();
    }

    qmxtest::ScratchDir dir;
    std::string path;
    int number = 0;
};

TEST_F(Settings, MissingOrInvalidValuesNameTheSettingTheFileAndTheRule) {
    // A complete, valid [request] section: a row that appends an [ftp] section to it can only be
    // refused for the FTP setting.
    const std::string request = std::string("[request]\npassphrase=Secret-8\n") + Mails;
    // Several values break two rules, and the row fixes which one is reported: "Secret-8 " has
    // nine characters yet is refused for its blank, and Secr, a tab and et make seven but are
    // refused for the tab. The value with U+0101 has exactly eight characters, so only the
    // encoding is at fault; in the one after it, byte C4 opens a two-byte UTF-8 sequence that "!"
    // can't continue. In the CR CR LF row the line end takes one CR and the other becomes the
    // eighth character.
    const struct {
        std::string body;
        const char* named;  // in the message, besides the file
        const char* rule;
    } cases[] = {
        {std::string("[request]\n") + Mails, "request/passphrase", "missing or empty"},
        {std::string("[request]\npassphrase=Short7!\n") + Mails, "request/passphrase",
         "exactly 8 characters"},
        {std::string("[request]\npassphrase=NineChars\n") + Mails, "request/passphrase",
         "exactly 8 characters"},
        {std::string("[request]\npassphrase=\"Pa55\xE2\x82\xACw\xC4\x81!\"\n") + Mails,  // U+0101
         "request/passphrase", "Windows-1252"},
        {std::string("[request]\npassphrase=\"Pa55w\xC4!\"\n") + Mails, "request/passphrase", "UTF-8"},
        // What the INI syntax would change is refused, with the rule it broke.
        {std::string("[request]\npassphrase=Secret-8 \n") + Mails, "request/passphrase",
         "blanks at its start or end"},
        {std::string("[request]\npassphrase=\tSecret-8\n") + Mails, "request/passphrase",
         "blanks at its start or end"},
        {std::string("[request]\npassphrase=\"Secret-8\n") + Mails, "request/passphrase", "double quote"},
        {std::string("[request]\npassphrase=Secret-8\nPassphrase=Secret-9\n") + Mails, "request/passphrase",
         "more than once"},
        {request + "[ftp]\npassword=\"Secret-8 \n", "ftp/password", "double quote"},
        {request + "[ftp]\npassword=Secret-8 \n", "ftp/password", "blanks"},
        {"[request]\npassphrase=Secret-8\ntech_mail=t@x.example\n", "request/order_mail", "missing"},
        {"[request]\npassphrase=Secret-8\norder_mail=o@x.example\ntech_mail=\n", "request/tech_mail",
         "missing"},
        {request + "[ftp]\nport=65536\n", "ftp/port", "1 to 65535"},
        {request + "[ftp]\nport=21x\n", "ftp/port", "1 to 65535"},
        {request + "[ftp]\npassive=maybe\n", "ftp/passive", "true or false"},
        {request + "[ftp]\nreply_timeout=0\n", "ftp/reply_timeout", "seconds"},
        {request + "[ftp]\ndata_timeout=-5\n", "ftp/data_timeout", "seconds"},
        {request + "[ftp]\nconnect_timeout=soon\n", "ftp/connect_timeout", "seconds"},
        // A control character is nothing a prompt can type; a CRLF file saved again in text mode leaves
        // one (CR CR LF).
        {std::string("[request]\r\r\npassphrase=Secret-\r\r\n") + Mails, "request/passphrase",
         "control character"},
        {"[request]\npassphrase=Secr" + std::string(1, '\0') + "et\n" + Mails, "request/passphrase",
         "control character"},
        {std::string("[request]\npassphrase=\"Secr\tet\"\n") + Mails, "request/passphrase",
         "control character"},
        {std::string("[request]\npassphrase=Secr\x7F"
                     "et\n") +
             Mails,
         "request/passphrase", "control character"},
        {request + "[ftp]\npassword=Secret-8\r\r\n", "ftp/password", "control character"},
        {request + "[ftp]\npassword=Secret\xC2\x81-8\n", "ftp/password",
         "control character"},  // U+0081, byte 81
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        TRequestSettings settings;
        std::string error;
        EXPECT_FALSE(Load(c.body, settings, error));
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_NE(error.find(c.rule), std::string::npos) << error;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        for (const char* secret : {"Short7!", "NineChars", "Secret-8", "Pa55"})
            EXPECT_EQ(error.find(secret), std::string::npos) << error;
    }
    const TSettingsResult absent = LoadSettings((dir.Root() / "absent.ini").string());
    EXPECT_FALSE(absent.Ok());
    EXPECT_NE(absent.Error.find("absent.ini"), std::string::npos);
}

// A line the reader would misread is refused, naming the line: a header cut short would move the keys
// after it into the section before, and a value holding NUL would be cut there.
TEST_F(Settings, MalformedLinesAreRefusedNamingTheLine) {
    const std::string request = std::string("[request]\npassphrase=Secret-8\n") + Mails;  // lines 1 to 4
    // Built by count, since a literal with a NUL inside, converted to std::string from a char
    // pointer, would end at that NUL and the rows would test nothing.
    const std::string nul(1, '\0');
    const struct {
        std::string body;
        int line;
        const char* why;
    } cases[] = {
        {request + "[ftp\nhost=ftp.evil.example\n", 5, "a section header without its closing \"]\""},
        {"[request\npassphrase=Secret-8\n" + std::string(Mails), 1,
         "a section header without its closing \"]\""},
        {request + " [ftp] server\nhost=ftp.evil.example\n", 5,
         "text after a section header that is not a comment"},
        {request + "[ftp]\nhost=h" + nul + ".evil.example\n", 6, "it holds a NUL byte, which no text holds"},
        {"[request]\npassphrase=Secret-8\norder_mail=o" + nul + "@evil.example\ntech_mail=t@x.example\n", 3,
         "it holds a NUL byte, which no text holds"},
        {request + "; a comment" + nul + "evil\r\n", 5, "it holds a NUL byte, which no text holds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        TRequestSettings settings;
        std::string error;
        EXPECT_FALSE(Load(c.body, settings, error));
        // The whole text is compared, so the message can't also quote the offending line, which
        // may hold a secret.
        EXPECT_EQ(error, "Line " + std::to_string(c.line) + " of the settings file " + path +
                             " is malformed: " + c.why + ".");
    }
}

TEST_F(Settings, SecretsAreReadExactlyAsWritten) {
    // Each value is read as the passphrase too, so each has exactly eight characters once its
    // outer quotes are gone. Characters are counted, not bytes of the file: the unquoted value
    // with the euro sign takes eleven bytes of UTF-8 but eight of Windows-1252.
    const struct {
        const char* written;
        const char* read;  // Windows-1252
    } cases[] = {
        {"a, b,cde", "a, b,cde"},  // commas are no list
        {"@@abcdef", "@@abcdef"},  // nor is "@" an escape
        {"@Str(ab)", "@Str(ab)"},
        {"ab;cd#ef", "ab;cd#ef"},          // no comment inside a value
        {"\"  abcdef\"", "  abcdef"},      // quotes keep the blanks
        {"\"a\"b\"cdef\"", "a\"b\"cdef"},  // the outer quotes only
        {"a\\b\\cdef", "a\\b\\cdef"},
        {"a,b;c\xE2\x82\xAC\xC3\xA8!", "a,b;c\x80\xE8!"},  // UTF-8 in the file, Windows-1252 in the program
        {"\"ab de\xC2\xA0\xE2\x82\xAC!\"",
         "ab de\xA0\x80!"},  // blanks and a no-break space are no control characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        TRequestSettings settings;
        std::string error;
        // The file opens with a UTF-8 byte order mark, which must not hide the first header, and
        // mixes CRLF with LF ends, capitals in names and a blank before a key. A failed load stops
        // the test here, before empty settings are compared.
        ASSERT_TRUE(Load(std::string("\xEF\xBB\xBF[Request]\r\n Passphrase=") + c.written + "\r\n" + Mails +
                             "[ftp]\nhost=ftp.x.example\npassword=" + c.written + "\n",
                         settings, error))
            << error;
        EXPECT_EQ(settings.Passphrase, c.read);
        EXPECT_EQ(settings.FtpPassword, c.read);
    }
}

TEST_F(Settings, PlainValuesAreTrimmedAndUnquoted) {
    TRequestSettings settings;
    std::string error;
    // Blanks around the equals sign and after the closing quote are dropped here, whereas a blank
    // at the end of a secret is refused.
    ASSERT_TRUE(
        Load("; a comment\n[request]\npassphrase=Secret-8\norder_mail = \"o@x.example\" \n"
             "tech_mail=t@x.example\n[ftp]\nhost=ftp.x.example\n",
             settings, error))
        << error;
    EXPECT_EQ(settings.OrderMail, "o@x.example");
    // With no upload_target given, the target is built from the host, a slash and a fixed file
    // name.
    EXPECT_EQ(settings.FtpUploadTarget, "ftp.x.example/xReadmeAcq.txt");
    EXPECT_EQ(settings.FtpPassword, "");
}

TEST_F(Settings, ASectionHeaderMayCarryAComment) {
    // Names are trimmed and matched without regard to case, and the last header's CR joins the
    // next LF into a CRLF end. A header not recognised would leave host and password in [request],
    // and the FTP fields would stay empty.
    for (const std::string header : {"[ftp] ; server", "[ftp]# server", " [ Ftp ]\t;", "[ftp]\r"}) {
        SCOPED_TRACE(header);
        TRequestSettings settings;
        std::string error;
        ASSERT_TRUE(Load("[request] ; what the request needs\npassphrase=Secret-8\n" + std::string(Mails) +
                             header + "\nhost=ftp.x.example\npassword=pw\n",
                         settings, error))
            << error;
        EXPECT_EQ(settings.Passphrase, "Secret-8");
        EXPECT_EQ(settings.FtpHost, "ftp.x.example");
        EXPECT_EQ(settings.FtpPassword, "pw");
    }
}

TEST_F(Settings, ALongFileIsReadWholeAndALoadKeepsNothingOfAnEarlierOne) {
    TRequestSettings settings;
    std::string error;
    const std::string first =
        std::string("[request]\npassphrase=Secret-8\n") + Mails + "[ftp]\nhost=h\npassword=pw\n";
    ASSERT_TRUE(Load(first + "port=2121\n", settings, error)) << error;
    // The passphrase straddles the 4096th byte; no FTP section this time.
    const std::string padding = ";" + std::string(4069, 'x') + "\n";
    // The padding line takes 4071 bytes, "[request]" with its line end 10 and "passphrase=" 11, so
    // 4092 bytes stand before the value: its first four characters end at byte 4096 and the other
    // four lie beyond. A reader that lost or doubled bytes between two blocks of that size would
    // spoil it.
    ASSERT_TRUE(Load(padding + "[request]\npassphrase=Other-88\n" + Mails, settings, error)) << error;
    EXPECT_EQ(settings.Passphrase, "Other-88");
    // The first load gave pw, h and 2121; these must be back at their defaults, though the same
    // settings object is passed in.
    EXPECT_EQ(settings.FtpPassword, "");
    EXPECT_EQ(settings.FtpHost, "");
    EXPECT_EQ(settings.FtpPort, 21);
}

TEST_F(Settings, FtpConnectionOptionsHaveDefaultsAndCanBeSet) {
    // A failing ASSERT_TRUE leaves only this lambda, not the test, so the expectations after a
    // failed call still run, on default values.
    const auto load = [&](const std::string& Ftp, TRequestSettings& Settings) {
        std::string error;
        ASSERT_TRUE(
            Load(std::string("[request]\npassphrase=Secret-8\n") + Mails + "[ftp]\n" + Ftp, Settings, error))
            << error;
    };
    using std::chrono::milliseconds;
    TRequestSettings defaults;
    load("host=ftp.x.example\n", defaults);
    EXPECT_EQ(defaults.FtpPort, 21);
    EXPECT_FALSE(defaults.FtpPassive);
    EXPECT_EQ(defaults.FtpConnectTimeout, milliseconds(30000));
    EXPECT_EQ(defaults.FtpReplyTimeout, milliseconds(30000));
    EXPECT_EQ(defaults.FtpDataTimeout, milliseconds(30000));

    TRequestSettings set;
    // Timeouts are written in seconds, with a fraction allowed, and held in milliseconds: 2.5
    // becomes 2500 and 0.2 becomes 200. A given upload_target is taken as written, without the
    // host in front.
    load(
        "host=h\nupload_target=in/here.txt\nport=2121\npassive=Yes\nconnect_timeout=2.5\nreply_timeout=0.2\n"
        "data_timeout=600\n",
        set);
    EXPECT_EQ(set.FtpUploadTarget, "in/here.txt");
    EXPECT_EQ(set.FtpPort, 2121);
    EXPECT_TRUE(set.FtpPassive);
    EXPECT_EQ(set.FtpConnectTimeout, milliseconds(2500));
    EXPECT_EQ(set.FtpReplyTimeout, milliseconds(200));
    EXPECT_EQ(set.FtpDataTimeout, milliseconds(600000));
}

TEST_F(Settings, TheFirstPlaceHoldingAFileIsLoadedAndNoneNamesEveryPlace) {
    const std::string absent = dir.Path("absent.ini"), second = dir.Path("second.ini"),
                      third = dir.Path("third.ini");
    qmxtest::WriteFile(second, std::string("[request]\npassphrase=Second-8\n") + Mails);
    qmxtest::WriteFile(third, std::string("[request]\npassphrase=Third--8\n") + Mails);
    const TSettingsResult found = FindSettings({absent, second, third});
    ASSERT_TRUE(found.Ok()) << found.Error;
    EXPECT_EQ(found.Path, second);
    EXPECT_EQ(found.Settings.Passphrase, "Second-8");

    const TSettingsResult none = FindSettings({absent, dir.Root().string()});  // a folder is no file
    EXPECT_FALSE(none.Ok());
    // Path stays empty since nothing was loaded, and the message lists the places in the order
    // they were given.
    EXPECT_EQ(none.Path, "");
    EXPECT_EQ(none.Error, "No settings file was found. Looked at, in this order: " + absent + ", " +
                              dir.Root().string() + " (set QMXREG_CONFIG to a settings file's path).");
}

}  // namespace
