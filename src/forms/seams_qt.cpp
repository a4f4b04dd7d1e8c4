/*
 * Implements the dialogs, the clock and the program end with Qt. Message texts pass through
 * Displayed and file filters through QtFilter before Qt sees them. The clock starts from the
 * system locale's formats, forces them to a fixed width and falls back to a fixed format when the
 * result does not fit, because its callers rely on character positions.
 */
#include "forms/seams_qt.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QThread>
#include <QWindow>

namespace {

// Only CR LF pairs change; a CR or LF standing alone stays as it is.
QString Displayed(QString Text) { return Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// "Description|Pattern|..." as Qt's "Description (pattern);;...". "*.*" means every file.
QString QtFilter(const QString& Filter) {
    // For example, "All Files (*.*)|*.*" splits into two parts. The description is cut at its
    // parenthesis to "All Files", the pattern becomes "*", and the entry reads "All Files (*)".
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList entries;
    // Parts are taken in pairs, so a last description without a pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const int paren = description.indexOf(QLatin1Char('('));
        if (paren > 0) description = description.left(paren).trimmed();
        QString pattern = parts[i + 1];
        // Qt separates the patterns of one entry by blanks, not semicolons.
        pattern.replace(QStringLiteral("*.*"), QStringLiteral("*")).replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << description + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

int Information(QWidget* Parent, QMessageBox::Icon Icon, const QString& Text) {
    QMessageBox box(Icon, QCoreApplication::applicationName(), Displayed(Text), QMessageBox::Ok, Parent);
    return box.exec();
}

// A format of the locale with every field at a fixed width: "d"/"M"/"h"/"H"/"m"/"s" doubled, years
// in four digits, the time zone dropped. Empty when the format holds something that cannot be kept
// to a fixed width (month names, quoted text, ...).
QString FixedWidthFormat(const QString& Format) {
    QString out;
    // Each pass takes one run of equal characters. "H:mm:ss t" becomes "HH:mm:ss": the single H is
    // doubled, the t is dropped and the blank left before it is trimmed.
    for (qsizetype i = 0; i < Format.size();) {
        const QChar c = Format[i];
        qsizetype j = i;
        while (j < Format.size() && Format[j] == c) ++j;
        const qsizetype run = j - i;
        if (QStringLiteral("dMhHms").contains(c)) {
            // Three or more letters stand for names, such as MMMM for the month, whose length
            // varies.
            if (run > 2) return {};
            out += QString(2, c);
        } else if (c == QLatin1Char('y')) {
            out += QStringLiteral("yyyy");
        } else if (c == QLatin1Char('t')) {
            // the time zone is left out
        } else if (c == QLatin1Char('\'') || (c.isLetter() && !QStringLiteral("AaPp").contains(c))) {
            return {};
        } else {
            out += Format.mid(i, run);
        }
        i = j;
    }
    return out.trimmed();
}

QString TimeText(const QTime& Time) {
    const QLocale locale = QLocale::system();
    const QString format = FixedWidthFormat(locale.timeFormat(QLocale::LongFormat));
    QString text = format.isEmpty() ? QString() : locale.toString(Time, format);
    // Index 6 is the tens digit of the seconds, as in "09:05:07". An empty format gives an empty
    // text, which fails the length test and so also ends in the fallback.
    if (text.size() < 8 || !text[6].isDigit()) text = Time.toString(QStringLiteral("HH:mm:ss"));
    return text;
}

QString DateText(const QDate& Date) {
    const QLocale locale = QLocale::system();
    const QString format = FixedWidthFormat(locale.dateFormat(QLocale::ShortFormat));
    QString text = format.isEmpty() ? QString() : locale.toString(Date, format);
    // "d.M.yy" becomes "dd.MM.yyyy" and passes with ten characters, while "yy. M. d." grows to
    // "yyyy. MM. dd.", thirteen characters, and is replaced.
    if (text.size() != 10) text = Date.toString(QStringLiteral("dd/MM/yyyy"));
    return text;
}

// Latin-1 uses one byte per character, so a position in the QString is the same position in the
// result; UTF-8 would not keep that for accented letters.
std::string Ascii(const QString& Text) { return Text.toLatin1().toStdString(); }

}  // namespace

bool TQtDialogs::AskYesNo(QWidget* Parent, const QString& Text, const QString& Caption) {
    QMessageBox box(QMessageBox::Question, Caption, Displayed(Text), QMessageBox::Yes | QMessageBox::No, Parent);
    // Asking for the id forces the native window into being. Without it windowHandle() would still
    // be null, and the property has to be set before exec shows the box.
    box.winId();
    box.windowHandle()->setProperty(SystemBoxProperty, true);
    return box.exec() == QMessageBox::Yes;
}

void TQtDialogs::ShowMessage(QWidget* Parent, const QString& Text) { Information(Parent, QMessageBox::NoIcon, Text); }

void TQtDialogs::ShowInformation(QWidget* Parent, const QString& Text) {
    Information(Parent, QMessageBox::Information, Text);
}

void TQtDialogs::ShowError(QWidget* Parent, const QString& Text) { Information(Parent, QMessageBox::Critical, Text); }

std::optional<QString> TQtDialogs::InputQuery(QWidget* Parent, const QString& Caption, const QString& Prompt,
                                              const QString& Default) {
    // The text alone cannot tell Cancel from an empty entry, so the flag decides.
    bool ok = false;
    const QString text = QInputDialog::getText(Parent, Caption, Prompt, QLineEdit::Normal, Default, &ok);
    if (!ok) return std::nullopt;
    return text;
}

std::optional<QString> TQtDialogs::OpenFileName(QWidget* Parent, const QString& Filter) {
    const QString name = QFileDialog::getOpenFileName(Parent, QString(), QString(), QtFilter(Filter));
    if (name.isEmpty()) return std::nullopt;
    return name;
}

std::optional<QString> TQtDialogs::SaveFileName(QWidget* Parent, const QString& Filter) {
    const QString name = QFileDialog::getSaveFileName(Parent, QString(), QString(), QtFilter(Filter));
    if (name.isEmpty()) return std::nullopt;
    return name;
}

std::string TQtClock::LongTimeText() { return Ascii(TimeText(QTime::currentTime())); }

std::string TQtClock::DateTimeText() {
    // The clock is read once, so the date and the time belong to the same moment even around
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QTime time = now.time();
    // Milliseconds are ignored, so the whole first second of the day counts as midnight.
    const bool midnight = time.hour() == 0 && time.minute() == 0 && time.second() == 0;
    return Ascii(DateText(now.date()) + (midnight ? QString() : QLatin1Char(' ') + TimeText(time)));
}

// Blocks the calling thread, so no events are handled on it meanwhile.
void TQtClock::Sleep(int Milliseconds) { QThread::msleep(static_cast<unsigned long>(Milliseconds)); }

void TQtProgramEnd::Halt(int ExitCode) { QCoreApplication::exit(ExitCode); }
