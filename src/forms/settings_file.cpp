#include "forms/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <cmath>
#include <utility>

#include "engines/base.h"
#include "forms/controls.h"

namespace {

// A value as text; an unquoted value with commas comes back from the INI reader as a list.
QString Text(const QSettings& File, const char* Key) {
    const QVariant value = File.value(QString::fromLatin1(Key));
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                    : value.toString();
}

QString Missing(const char* Key, const QString& Path) {
    return QStringLiteral("The setting \"%1\" is missing or empty in the settings file %2.")
        .arg(QLatin1String(Key), Path);
}

QString Invalid(const char* Key, const QString& Path, const char* Rule) {
    return QStringLiteral("The setting \"%1\" in the settings file %2 must be %3.")
        .arg(QLatin1String(Key), Path, QLatin1String(Rule));
}

// The optional connection settings of the FTP form; an absent one keeps its default.
bool LoadFtpOptions(const QSettings& File, const QString& Path, TRequestSettings& Out, QString& Error) {
    if (const QString port = Text(File, "ftp/port").trimmed(); !port.isEmpty()) {
        bool ok = false;
        Out.FtpPort = port.toInt(&ok);
        if (!ok || Out.FtpPort < 1 || Out.FtpPort > 65535) {
            Error = Invalid("ftp/port", Path, "a port number from 1 to 65535");
            return false;
        }
    }
    if (const QString passive = Text(File, "ftp/passive").trimmed().toLower(); !passive.isEmpty()) {
        const bool on = passive == QLatin1String("true") || passive == QLatin1String("yes") ||
                        passive == QLatin1String("1");
        const bool off = passive == QLatin1String("false") || passive == QLatin1String("no") ||
                         passive == QLatin1String("0");
        if (!on && !off) {
            Error = Invalid("ftp/passive", Path, "true or false");
            return false;
        }
        Out.FtpPassive = on;
    }
    const std::pair<const char*, std::chrono::milliseconds*> timeouts[] = {
        {"ftp/connect_timeout", &Out.FtpConnectTimeout},
        {"ftp/reply_timeout", &Out.FtpReplyTimeout},
        {"ftp/data_timeout", &Out.FtpDataTimeout},
    };
    for (const auto& [key, timeout] : timeouts) {
        const QString text = Text(File, key).trimmed();
        if (text.isEmpty()) continue;
        bool ok = false;
        const double seconds = text.toDouble(&ok);
        if (!ok || !(seconds >= 0.001 && seconds <= 86400)) {
            Error = Invalid(key, Path, "a number of seconds from 0.001 to 86400");
            return false;
        }
        *timeout = std::chrono::milliseconds(std::llround(seconds * 1000));
    }
    return true;
}

}  // namespace

QString SettingsFilePath() {
    const QString named = qEnvironmentVariable("QMXREG_CONFIG");
    if (!named.isEmpty()) return named;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qmxreg.ini"));
}

bool LoadSettings(const QString& Path, TRequestSettings& Settings, QString& Error) {
    if (!QFileInfo(Path).isFile()) {
        Error =
            QStringLiteral("The settings file %1 does not exist (set QMXREG_CONFIG to its path).").arg(Path);
        return false;
    }
    QSettings file(Path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        Error = QStringLiteral("The settings file %1 cannot be read.").arg(Path);
        return false;
    }

    QString passphrase = Text(file, "request/passphrase");
    if (passphrase.isEmpty()) {
        Error = Missing("request/passphrase", Path);
        return false;
    }
    std::string bytes = ToAnsi(passphrase);
    const bool representable = FromAnsi(bytes) == passphrase;
    passphrase.fill(QLatin1Char(' '));
    if (!representable || bytes.size() != RequestPassphraseLength) {
        qmx::wipe(bytes.data(), bytes.size(), 0);
        Error = QStringLiteral(
                    "The setting \"request/passphrase\" in the settings file %1 must be exactly 8 characters "
                    "of the Windows-1252 code page.")
                    .arg(Path);
        return false;
    }

    for (const char* key : {"request/order_mail", "request/tech_mail"})
        if (Text(file, key).trimmed().isEmpty()) {
            qmx::wipe(bytes.data(), bytes.size(), 0);
            Error = Missing(key, Path);
            return false;
        }

    TRequestSettings ftp;
    if (!LoadFtpOptions(file, Path, ftp, Error)) {
        qmx::wipe(bytes.data(), bytes.size(), 0);
        return false;
    }

    Settings.Wipe();
    Settings.Passphrase.swap(bytes);
    Settings.OrderMail = ToAnsi(Text(file, "request/order_mail").trimmed());
    Settings.TechMail = ToAnsi(Text(file, "request/tech_mail").trimmed());
    Settings.FtpHost = ToAnsi(Text(file, "ftp/host"));
    Settings.FtpLogin = ToAnsi(Text(file, "ftp/login"));
    Settings.FtpPassword = ToAnsi(Text(file, "ftp/password"));
    Settings.FtpUploadTarget = ToAnsi(Text(file, "ftp/upload_target"));
    if (Settings.FtpUploadTarget.empty() && !Settings.FtpHost.empty())
        Settings.FtpUploadTarget = DefaultUploadTarget(Settings.FtpHost);
    Settings.FtpPort = ftp.FtpPort;
    Settings.FtpPassive = ftp.FtpPassive;
    Settings.FtpConnectTimeout = ftp.FtpConnectTimeout;
    Settings.FtpReplyTimeout = ftp.FtpReplyTimeout;
    Settings.FtpDataTimeout = ftp.FtpDataTimeout;
    return true;
}
