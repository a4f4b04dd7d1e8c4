// The portable settings reader on its own: what makes a secret unreadable as written, and the lines it
// takes for section headers.
#include <gtest/gtest.h>

#include <string>

#include "request/settings_source.h"
#include "support/files.h"

namespace {

const std::string Mails = "order_mail=o@x.example\ntech_mail=t@x.example\n";

class SettingsSource : public testing::Test {
protected:
    bool Load(const std::string& Body, TRequestSettings& Out, std::string& Error) {
        const std::string Path = Scratch.Path("qmxreg.ini");
        qmxtest::WriteFile(Path, Body);
        auto File = TIniFile::Open(Path);
        if (!File) {
            Error = "(cannot open)";
            return false;
        }
        return ReadSettings(*File, Path, Out, Error);
    }

    qmxtest::ScratchDir Scratch{"qmx-settings"};
};

// A control character is nothing a prompt can type, and a file saved again in text mode leaves one (CR
// CR LF): the secret is refused, naming the rule, never the value.
TEST_F(SettingsSource, ASecretWithAControlCharacterIsRefused) {
    const std::string Request = "[request]\npassphrase=Secret-8\n" + Mails;
    const struct {
        std::string Body;
        const char* Named;
    } Cases[] = {
        {"[request]\r\r\npassphrase=abcdefg\r\r\n" + Mails, "request/passphrase"},
        {"[request]\npassphrase=abc" + std::string(1, '\0') + "defg\n" + Mails, "request/passphrase"},
        {"[request]\npassphrase=\"abc\tdefg\"\n" + Mails, "request/passphrase"},
        {"[request]\npassphrase=abc\x7F" "defg\n" + Mails, "request/passphrase"},
        {Request + "[ftp]\npassword=ftp-secret\r\r\n", "ftp/password"},
        {Request + "[ftp]\npassword=ftp\xC2\x81secret\n", "ftp/password"},  // U+0081, byte 81
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Body);
        TRequestSettings Settings;
        std::string Error;
        EXPECT_FALSE(Load(C.Body, Settings, Error));
        EXPECT_NE(Error.find(C.Named), std::string::npos) << Error;
        EXPECT_NE(Error.find("control character"), std::string::npos) << Error;
        for (const char* Secret : {"abc", "secret"}) EXPECT_EQ(Error.find(Secret), std::string::npos) << Error;
    }
    // What is not a control character still reads.
    TRequestSettings Settings;
    std::string Error;
    ASSERT_TRUE(Load("[request]\r\npassphrase=\"ab de\xC2\xA0\xE2\x82\xAC!\"\r\n" + Mails, Settings, Error)) << Error;
    EXPECT_EQ(Settings.Passphrase, "ab de\xA0\x80!");
}

TEST_F(SettingsSource, ASectionHeaderMayCarryAComment) {
    for (const std::string Header : {"[ftp] ; server", "[ftp]# server", " [ Ftp ]\t;", "[ftp]"}) {
        SCOPED_TRACE(Header);
        TRequestSettings Settings;
        std::string Error;
        ASSERT_TRUE(Load("[request] ; what the request needs\npassphrase=Secret-8\n" + Mails + Header +
                             "\nhost=ftp.x.example\npassword=pw\n",
                         Settings, Error))
            << Error;
        EXPECT_EQ(Settings.Passphrase, "Secret-8");
        EXPECT_EQ(Settings.FtpHost, "ftp.x.example");
        EXPECT_EQ(Settings.FtpPassword, "pw");
    }
}

}  // namespace
