// The settings file: what a missing or invalid setting reports, and that no value is ever shown.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "forms/settings_file.h"

namespace {

const char* const Mails = "order_mail=o@x.example\ntech_mail=t@x.example\n";

TEST(Settings, MissingOrInvalidValuesNameTheSettingAndTheFile) {
    QTemporaryDir dir;
    const struct {
        std::string body;
        const char* named;  // in the message, besides the file
    } cases[] = {
        {std::string("[request]\n") + Mails, "request/passphrase"},
        {std::string("[request]\npassphrase=Short7!\n") + Mails, "request/passphrase"},
        {std::string("[request]\npassphrase=NineChars\n") + Mails, "request/passphrase"},
        {std::string("[request]\npassphrase=\"Pa55\xE2\x82\xACw\xC4\x81!\"\n") + Mails, "request/passphrase"},  // U+0101
        {"[request]\npassphrase=Secret-8\ntech_mail=t@x.example\n", "request/order_mail"},
        {"[request]\npassphrase=Secret-8\norder_mail=o@x.example\ntech_mail=\n", "request/tech_mail"},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("qmxreg.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.body.data(), qint64(c.body.size()));
        file.close();
        TRequestSettings settings;
        QString error;
        EXPECT_FALSE(LoadSettings(path, settings, error)) << c.body;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.named))) << error.toStdString();
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        for (const char* secret : {"Short7!", "NineChars", "Secret-8"})
            EXPECT_FALSE(error.contains(QString::fromLatin1(secret))) << error.toStdString();
    }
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
    file.write("[request]\npassphrase=\"a,b;c\xE2\x82\xAC\xC3\xA8!\"\norder_mail=o@x.example\ntech_mail=t@x.example\n"
               "[ftp]\nhost=ftp.x.example\n");
    file.close();
    TRequestSettings settings;
    QString error;
    ASSERT_TRUE(LoadSettings(path, settings, error)) << error.toStdString();
    EXPECT_EQ(settings.Passphrase, "a,b;c\x80\xE8!");
    EXPECT_EQ(settings.OrderMail, "o@x.example");
    EXPECT_EQ(settings.FtpUploadTarget, "ftp.x.example/xReadmeAcq.txt");
}

}  // namespace
