// The settings file: what a missing or invalid setting reports, and that no value is ever shown.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "forms/settings_file.h"

namespace {

// Both mail settings, valid. They belong to [request], so the bodies place them after that header
// and before any [ftp] one; put later, they would be read as [ftp] keys.
const char* const Mails = "order_mail=o@x.example\ntech_mail=t@x.example\n";

TEST(Settings, MissingOrInvalidValuesNameTheSettingAndTheFile) {
    QTemporaryDir dir;
    // Each body breaks one setting. Short7! has 7 characters and NineChars 9, while Secret-8, used
    // where the passphrase is not at fault, has 8. The quoted one also counts 8 characters, and
    // its euro sign exists in Windows-1252, so what is left to refuse is the letter U+0101. Port
    // 65536 is one above the largest TCP port, and 21x starts with a valid number.
    const struct {
        std::string body;
        const char* named;  // in the message, besides the file
    } cases[] = {
        {std::string("[request]\n") + Mails, "request/passphrase"},
        {std::string("[request]\npassphrase=Short7!\n") + Mails, "request/passphrase"},
        {std::string("[request]\npassphrase=NineChars\n") + Mails, "request/passphrase"},
        {std::string("[request]\npassphrase=\"Pa55\xE2\x82\xACw\xC4\x81!\"\n") + Mails,
         "request/passphrase"},  // U+0101
        {"[request]\npassphrase=Secret-8\ntech_mail=t@x.example\n", "request/order_mail"},
        {"[request]\npassphrase=Secret-8\norder_mail=o@x.example\ntech_mail=\n", "request/tech_mail"},
        {std::string("[request]\npassphrase=Secret-8\n") + Mails + "[ftp]\nport=65536\n", "ftp/port"},
        {std::string("[request]\npassphrase=Secret-8\n") + Mails + "[ftp]\nport=21x\n", "ftp/port"},
        {std::string("[request]\npassphrase=Secret-8\n") + Mails + "[ftp]\npassive=maybe\n", "ftp/passive"},
        {std::string("[request]\npassphrase=Secret-8\n") + Mails + "[ftp]\nreply_timeout=0\n",
         "ftp/reply_timeout"},
        {std::string("[request]\npassphrase=Secret-8\n") + Mails + "[ftp]\ndata_timeout=-5\n",
         "ftp/data_timeout"},
        {std::string("[request]\npassphrase=Secret-8\n") + Mails + "[ftp]\nconnect_timeout=soon\n",
         "ftp/connect_timeout"},
    };
    int number = 0;
    for (const auto& c : cases) {
        // A file of its own for each case: the INI reader caches files by name, size and time.
        const QString path = dir.filePath(QStringLiteral("qmxreg%1.ini").arg(++number));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.body.data(), qint64(c.body.size()));
        // Closed before loading, so that the buffered bytes are in the file when it is read.
        file.close();
        TRequestSettings settings;
        QString error;
        EXPECT_FALSE(LoadSettings(path, settings, error)) << c.body;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.named))) << error.toStdString();
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        // Secret-8 is a valid passphrase, so this also checks that an error about a mail or [ftp]
        // setting does not quote it.
        for (const char* secret : {"Short7!", "NineChars", "Secret-8"})
            EXPECT_FALSE(error.contains(QString::fromLatin1(secret))) << error.toStdString();
    }
    // A file that does not exist is a failure too, not a set of defaults, and the message still
    // names it.
    TRequestSettings settings;
    QString error;
    EXPECT_FALSE(LoadSettings(dir.filePath(QStringLiteral("absent.ini")), settings, error));
    EXPECT_TRUE(error.contains(QStringLiteral("absent.ini")));
}

TEST(Settings, ValuesAreReadAsWindows1252Bytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qmxreg.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The passphrase holds a comma and a semicolon, which the quotes keep inside the value. It is
    // stored as UTF-8: 11 bytes for 8 characters.
    file.write(
        "[request]\npassphrase=\"a,b;c\xE2\x82\xAC\xC3\xA8!\"\norder_mail=o@x.example\ntech_mail=t@x."
        "example\n"
        "[ftp]\nhost=ftp.x.example\n");
    file.close();
    TRequestSettings settings;
    QString error;
    ASSERT_TRUE(LoadSettings(path, settings, error)) << error.toStdString();
    // The three bytes of the euro sign become the single byte 80 and the two of the accented e
    // become E8, giving 8 bytes.
    EXPECT_EQ(settings.Passphrase, "a,b;c\x80\xE8!");
    EXPECT_EQ(settings.OrderMail, "o@x.example");
    // No upload_target is given, so the target is built from the host and a default file name.
    EXPECT_EQ(settings.FtpUploadTarget, "ftp.x.example/xReadmeAcq.txt");
}

TEST(Settings, FtpConnectionOptionsHaveDefaultsAndCanBeSet) {
    QTemporaryDir dir;
    int number = 0;
    // Writes a numbered file with a valid [request] section and the given [ftp] lines, then loads
    // it. ASSERT_TRUE returns from the lambda alone, so after a failure the expectations that
    // follow the call still run.
    const auto load = [&](const std::string& Ftp, TRequestSettings& Settings) {
        const QString path = dir.filePath(QStringLiteral("qmxreg%1.ini").arg(++number));
        QFile file(path);
        const std::string body = std::string("[request]\npassphrase=Secret-8\n") + Mails + "[ftp]\n" + Ftp;
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(body.data(), qint64(body.size()));
        file.close();
        QString error;
        ASSERT_TRUE(LoadSettings(path, Settings, error)) << error.toStdString();
    };
    using std::chrono::milliseconds;
    TRequestSettings defaults;
    load("host=ftp.x.example\n", defaults);
    // With just a host given: port 21, active mode and 30 seconds for each of the three time-outs.
    EXPECT_EQ(defaults.FtpPort, 21);
    EXPECT_FALSE(defaults.FtpPassive);
    EXPECT_EQ(defaults.FtpConnectTimeout, milliseconds(30000));
    EXPECT_EQ(defaults.FtpReplyTimeout, milliseconds(30000));
    EXPECT_EQ(defaults.FtpDataTimeout, milliseconds(30000));

    TRequestSettings set;
    // The time-outs are written in seconds and may have a fraction: 2.5 becomes 2500 ms and 0.2
    // becomes 200 ms. Yes with a capital is accepted for passive.
    load(
        "host=h\nupload_target=in/here.txt\nport=2121\npassive=Yes\nconnect_timeout=2.5\nreply_timeout=0.2\n"
        "data_timeout=600\n",
        set);
    // A given upload_target is taken as it stands; the host h is not put in front of it.
    EXPECT_EQ(set.FtpUploadTarget, "in/here.txt");
    EXPECT_EQ(set.FtpPort, 2121);
    EXPECT_TRUE(set.FtpPassive);
    EXPECT_EQ(set.FtpConnectTimeout, milliseconds(2500));
    EXPECT_EQ(set.FtpReplyTimeout, milliseconds(200));
    EXPECT_EQ(set.FtpDataTimeout, milliseconds(600000));
}

}  // namespace
