// The rules every handler of the forms follows, in one place: marks, changes from code that run the
// control's handler only on a real change, letting the user interface process its pending events,
// the event boundary where exceptions are shown, memo line lists and the code-page conversion.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class TDialogs;

// Byte strings (Windows-1252) to and from Qt's text.
std::string ToAnsi(const QString& Text);
QString FromAnsi(const std::string& Bytes);

// A mark is the background of a label (or of a check box) turned red (clRed); clearing it restores
// the face colour (clBtnFace).
void Mark(QWidget* Control);
void Unmark(QWidget* Control);
bool IsMarked(const QWidget* Control);

// Changes from code. The text / checked state is set only when it differs, so the control's change
// or click handler runs exactly when the value really changes; an exception the handler raised is
// then raised again here, in the caller's handler.
void SetText(QLineEdit* Edit, const QString& Text);
void SetChecked(QAbstractButton* Box, bool Checked);

// Handles the window events that are waiting and returns. Handlers that run inside it are event
// handlers of their own: their exceptions are shown there and do not reach the caller.
void ProcessMessages();

// Runs an event handler. An exception raised in the outermost handler is shown in an error box and
// the program goes on; one raised in a handler run from code (through SetText / SetChecked) is kept
// and raised again in the handler that made the change, never through Qt's event machinery.
void RunHandler(TDialogs& Dialogs, QWidget* Parent, const std::function<void()>& Handler);

// Closes a form from code, as a handler's step: its closing handlers run inside.
void CloseForm(QWidget* Form);

// A memo's line list: no line after a final line break, none at all in an empty text.
std::vector<std::string> MemoLines(const QPlainTextEdit* Memo);
void SetMemoLines(QPlainTextEdit* Memo, const std::vector<std::string>& Lines);
void AddMemoLine(QPlainTextEdit* Memo, const std::string& Line);
// The memo's text with CR LF line breaks, in Windows-1252.
std::string MemoText(const QPlainTextEdit* Memo);
void SetMemoText(QPlainTextEdit* Memo, const std::string& Text);

// Writes Bytes to FileName whole or not at all; throws Exception with the writer's text ("Cannot create
// file "NAME": cause", "Cannot write file "NAME": cause") on failure.
void WriteWholeFile(const QString& FileName, const std::string& Bytes);
