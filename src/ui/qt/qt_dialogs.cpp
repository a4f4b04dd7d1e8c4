#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QThread>

#include "base/cp1252.h"
#include "ui/form.h"
#include "ui/qt/qt_backend.h"

namespace ui::qt {

namespace {

QWidget* ParentOf(TForm* Form) { return Form ? WidgetOf(*Form) : nullptr; }

QString Displayed(const std::string& Text) {
    return FromAnsi(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// "Description|Pattern|..." as Qt's "Description (pattern);;...". "*.*" means every file.
QString QtFilter(const std::string& Filter) {
    const QStringList parts = FromAnsi(Filter).split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const qsizetype paren = description.indexOf(QLatin1Char('('));
        if (paren > 0) description = description.left(paren).trimmed();
        QString pattern = parts[i + 1];
        pattern.replace(QStringLiteral("*.*"), QStringLiteral("*"))
            .replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << description + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

// Message boxes show their text as plain text: a server's reply with markup stays text.
void Box(TForm* Parent, QMessageBox::Icon Icon, const QString& Text) {
    QMessageBox box(Icon, QCoreApplication::applicationName(), Text, QMessageBox::Ok, ParentOf(Parent));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The Yes/No box of the platform's rule: no Cancel, so neither Escape nor the close button answers.
class TYesNoBox final : public QMessageBox {
public:
    TYesNoBox(const QString& Caption, const QString& Text, QWidget* Parent)
        : QMessageBox(QMessageBox::Question, Caption, Text, QMessageBox::Yes | QMessageBox::No, Parent) {
        setTextFormat(Qt::PlainText);
    }

protected:
    void keyPressEvent(QKeyEvent* Event) override {
        if (Event->key() == Qt::Key_Escape) {
            Event->accept();
            return;
        }
        QMessageBox::keyPressEvent(Event);
    }
    void closeEvent(QCloseEvent* Event) override {
        if (!clickedButton()) {
            Event->ignore();
            return;
        }
        QMessageBox::closeEvent(Event);
    }
};

// A format of the locale with every field at a fixed width: "d"/"M"/"h"/"H"/"m"/"s" doubled, years in
// four digits, the time zone dropped. Empty when the format holds something that cannot be kept to a
// fixed width (month names, quoted text, ...).
QString FixedWidthFormat(const QString& Format) {
    QString out;
    for (qsizetype i = 0; i < Format.size();) {
        const QChar c = Format[i];
        qsizetype j = i;
        while (j < Format.size() && Format[j] == c) ++j;
        const qsizetype run = j - i;
        if (QStringLiteral("dMhHms").contains(c)) {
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

// The default locale, unless it writes digits other than ASCII ones (Arabic-Indic, Persian, ...): then
// the C locale's forms.
bool LocaleWritesAsciiDigits(const QLocale& Locale) { return Locale.zeroDigit() == QStringLiteral("0"); }

// Value in the default locale's Format made fixed-width; empty where that locale's digits are not ASCII
// or the format has no fixed-width form.
template <class T>
QString InLocale(const T& Value, QString (QLocale::*Format)(QLocale::FormatType) const,
                 QLocale::FormatType Type) {
    const QLocale locale;
    if (!LocaleWritesAsciiDigits(locale)) return QString();
    const QString format = FixedWidthFormat((locale.*Format)(Type));
    return format.isEmpty() ? QString() : locale.toString(Value, format);
}

// Whether the request's code page holds every character of Text ("π.μ." it does not).
bool InCodePage(const QString& Text) {
    std::string bytes;
    return qmx::Cp1252FromUtf8Checked(Text.toStdString(), bytes) == 0;
}

QString TimeText(const QTime& Time) {
    QString text = InLocale(Time, &QLocale::timeFormat, QLocale::LongFormat);
    if (text.size() < 8 || !text[6].isDigit() || !InCodePage(text))
        text = QLocale::c().toString(Time, QStringLiteral("HH:mm:ss"));
    return text;
}

QString DateText(const QDate& Date) {
    QString text = InLocale(Date, &QLocale::dateFormat, QLocale::ShortFormat);
    if (text.size() != 10 || !InCodePage(text))
        text = QLocale::c().toString(Date, QStringLiteral("dd/MM/yyyy"));
    return text;
}

}  // namespace

bool TQtDialogs::AskYesNo(TForm* Parent, const std::string& Text, const std::string& Caption) {
    TYesNoBox box(FromAnsi(Caption), Displayed(Text), ParentOf(Parent));
    MarkSystemBox(box);
    return box.exec() == QMessageBox::Yes;
}

void TQtDialogs::ShowMessage(TForm* Parent, const std::string& Text) {
    Box(Parent, QMessageBox::NoIcon, Displayed(Text));
}

void TQtDialogs::ShowMessageUtf8(TForm* Parent, const std::string& Utf8) {
    Box(Parent, QMessageBox::NoIcon,
        QString::fromStdString(Utf8).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TQtDialogs::ShowInformation(TForm* Parent, const std::string& Text) {
    Box(Parent, QMessageBox::Information, Displayed(Text));
}

void TQtDialogs::ShowError(TForm* Parent, const std::string& Text) {
    Box(Parent, QMessageBox::Critical, Displayed(Text));
}

std::optional<std::string> TQtDialogs::InputQuery(TForm* Parent, const std::string& Caption,
                                                  const std::string& Prompt, const std::string& Default) {
    bool ok = false;
    const QString text = QInputDialog::getText(ParentOf(Parent), FromAnsi(Caption), FromAnsi(Prompt),
                                               QLineEdit::Normal, FromAnsi(Default), &ok);
    if (!ok) return std::nullopt;
    return ToAnsi(text);
}

std::optional<std::string> TQtDialogs::OpenFileName(TForm* Parent, const std::string& Filter) {
    const QString name =
        QFileDialog::getOpenFileName(ParentOf(Parent), QString(), QString(), QtFilter(Filter));
    if (name.isEmpty()) return std::nullopt;
    return ToAnsi(name);
}

std::optional<std::string> TQtDialogs::SaveFileName(TForm* Parent, const std::string& Filter) {
    const QString name =
        QFileDialog::getSaveFileName(ParentOf(Parent), QString(), QString(), QtFilter(Filter));
    if (name.isEmpty()) return std::nullopt;
    return ToAnsi(name);
}

std::string TQtClock::LongTimeText() { return ToAnsi(TimeText(QTime::currentTime())); }

std::string TQtClock::DateTimeText() {
    const QDateTime now = QDateTime::currentDateTime();
    const QTime time = now.time();
    const bool midnight = time.hour() == 0 && time.minute() == 0 && time.second() == 0;
    return ToAnsi(DateText(now.date()) + (midnight ? QString() : QLatin1Char(' ') + TimeText(time)));
}

void TQtClock::Sleep(int Milliseconds) { QThread::msleep(static_cast<unsigned long>(Milliseconds)); }

void TQtProgramEnd::Halt(int ExitCode) { QCoreApplication::exit(ExitCode); }

}  // namespace ui::qt
