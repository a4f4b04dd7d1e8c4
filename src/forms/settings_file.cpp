#include "forms/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "engines/base.h"
#include "forms/controls.h"

namespace {

// A value as text; an unquoted value with commas comes back from the INI reader as a list.
QString Text(const QSettings& File, const char* Key) {
    const QVariant value = File.value(QString::fromLatin1(Key));
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(',')) : value.toString();
}

QString Missing(const char* Key, const QString& Path) {
    return QStringLiteral("The setting \"%1\" is missing or empty in the settings file %2.").arg(QLatin1String(Key), Path);
}

}  // namespace

QString SettingsFilePath() {
    const QString named = qEnvironmentVariable("QMXREG_CONFIG");
    if (!named.isEmpty()) return named;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qmxreg.ini"));
}

bool LoadSettings(const QString& Path, TRequestSettings& Settings, QString& Error) {
    if (!QFileInfo(Path).isFile()) {
        Error = QStringLiteral("The settings file %1 does not exist (set QMXREG_CONFIG to its path).").arg(Path);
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
        Error = QStringLiteral("The setting \"request/passphrase\" in the settings file %1 must be exactly 8 characters "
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

    Settings.Wipe();
    Settings.Passphrase.swap(bytes);
    Settings.OrderMail = ToAnsi(Text(file, "request/order_mail").trimmed());
    Settings.TechMail = ToAnsi(Text(file, "request/tech_mail").trimmed());
    Settings.FtpHost = ToAnsi(Text(file, "ftp/host"));
    Settings.FtpLogin = ToAnsi(Text(file, "ftp/login"));
    Settings.FtpPassword = ToAnsi(Text(file, "ftp/password"));
    Settings.FtpUploadTarget = ToAnsi(Text(file, "ftp/upload_target"));
    if (Settings.FtpUploadTarget.empty() && !Settings.FtpHost.empty())
        Settings.FtpUploadTarget = Settings.FtpHost + "/xReadmeAcq.txt";
    return true;
}
