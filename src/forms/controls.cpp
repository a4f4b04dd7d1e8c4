#include "forms/controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <exception>

#include "engines/exception.h"
#include "forms/seams.h"
#include "platform/files.h"
#include "request/cp1252.h"

namespace {

const QColor clRed(255, 0, 0);

// Nesting of event handlers on the one user-interface thread, and the exception a nested handler
// left for its caller.
int gHandlerDepth = 0;
std::exception_ptr gPending;

void RethrowPending() {
    if (gPending) std::rethrow_exception(std::exchange(gPending, nullptr));
}

void SetBackground(QWidget* Control, const QColor& Colour) {
    Control->setAutoFillBackground(true);
    QPalette palette = Control->palette();
    palette.setColor(QPalette::Window, Colour);
    Control->setPalette(palette);
}

QString WithoutCarriageReturns(QString Text) { return Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

}  // namespace

std::string ToAnsi(const QString& Text) { return Cp1252FromUnicode(Text.toStdU32String()); }

QString FromAnsi(const std::string& Bytes) { return QString::fromStdU32String(UnicodeFromCp1252(Bytes)); }

void Mark(QWidget* Control) { SetBackground(Control, clRed); }

void Unmark(QWidget* Control) { SetBackground(Control, QApplication::palette(Control).color(QPalette::Window)); }

bool IsMarked(const QWidget* Control) {
    return Control->autoFillBackground() && Control->palette().color(QPalette::Window) == clRed;
}

void SetText(QLineEdit* Edit, const QString& Text) {
    if (Edit->text() == Text) return;
    Edit->setText(Text);
    RethrowPending();
}

void SetChecked(QAbstractButton* Box, bool Checked) {
    if (Box->isChecked() == Checked) return;
    Box->setChecked(Checked);
    RethrowPending();
}

void ProcessMessages() {
    const int depth = std::exchange(gHandlerDepth, 0);
    QCoreApplication::processEvents();
    gHandlerDepth = depth;
}

void RunHandler(TDialogs& Dialogs, QWidget* Parent, const std::function<void()>& Handler) {
    ++gHandlerDepth;
    QString failure;
    try {
        Handler();
    } catch (...) {
        if (gHandlerDepth > 1) {
            gPending = std::current_exception();
        } else {
            try {
                throw;
            } catch (const Exception& e) {
                failure = FromAnsi(e.what());
            } catch (const std::exception& e) {
                failure = QString::fromLocal8Bit(e.what());
            } catch (...) {
                failure = QStringLiteral("Unknown error");
            }
        }
    }
    --gHandlerDepth;
    if (!failure.isEmpty()) Dialogs.ShowError(Parent, failure);
}

void CloseForm(QWidget* Form) {
    Form->close();
    RethrowPending();
}

std::vector<std::string> MemoLines(const QPlainTextEdit* Memo) {
    const QString text = Memo->toPlainText();
    std::vector<std::string> lines;
    if (text.isEmpty()) return lines;
    QStringList parts = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n'))) parts.removeLast();
    for (const QString& part : parts) lines.push_back(ToAnsi(part));
    return lines;
}

void SetMemoLines(QPlainTextEdit* Memo, const std::vector<std::string>& Lines) {
    QString text;
    for (const std::string& line : Lines) text += FromAnsi(line) + QLatin1Char('\n');
    Memo->setPlainText(text);
}

void AddMemoLine(QPlainTextEdit* Memo, const std::string& Line) {
    std::vector<std::string> lines = MemoLines(Memo);
    lines.push_back(Line);
    SetMemoLines(Memo, lines);
}

std::string MemoText(const QPlainTextEdit* Memo) {
    QString text = Memo->toPlainText();
    return ToAnsi(text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

void SetMemoText(QPlainTextEdit* Memo, const std::string& Text) { Memo->setPlainText(WithoutCarriageReturns(FromAnsi(Text))); }

void WriteWholeFile(const QString& FileName, const std::string& Bytes) {
    // The program's one output writer: whole or not at all, an earlier file as it was after a failure.
    try {
        qmx::WriteWholeFile(FileName.toLocal8Bit().toStdString(), Bytes, qmx::OutputAccess::Shared);
    } catch (const qmx::FileError& e) {
        throw Exception(e.what());
    }
}
