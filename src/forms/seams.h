// What the forms ask of the user and the system, behind small interfaces: the real implementations
// show Qt's dialogs and read the clock; tests pass scripted ones.
#pragma once

#include <QString>
#include <optional>
#include <string>

class QWidget;

class TDialogs {
public:
    virtual ~TDialogs() = default;
    // Modal question with the question icon and the buttons Yes and No; true for Yes. The box is a
    // system box: closing it does not count as the program's form coming back.
    virtual bool AskYesNo(QWidget* Parent, const QString& Text, const QString& Caption) = 0;
    // Modal plain message with a single OK button (the instruction message; a window of the program).
    virtual void ShowMessage(QWidget* Parent, const QString& Text) = 0;
    // Modal information box with a single OK button (the workbench's messages).
    virtual void ShowInformation(QWidget* Parent, const QString& Text) = 0;
    // Modal error box: an exception that reached an event handler.
    virtual void ShowError(QWidget* Parent, const QString& Text) = 0;
    // Input box starting with Default: the text as entered on OK (empty included), nothing on Cancel.
    virtual std::optional<QString> InputQuery(QWidget* Parent, const QString& Caption, const QString& Prompt,
                                              const QString& Default) = 0;
    // The same box, Default standing for Cancel.
    QString InputBox(QWidget* Parent, const QString& Caption, const QString& Prompt, const QString& Default) {
        return InputQuery(Parent, Caption, Prompt, Default).value_or(Default);
    }
    // File dialogs with a filter in the "Description|Pattern" form; nothing when the user cancels.
    virtual std::optional<QString> OpenFileName(QWidget* Parent, const QString& Filter) = 0;
    virtual std::optional<QString> SaveFileName(QWidget* Parent, const QString& Filter) = 0;
};

class TClock {
public:
    virtual ~TClock() = default;
    // The long time text: two-digit hours, minutes and seconds, so its 7th character is a digit.
    virtual std::string LongTimeText() = 0;
    // Short date (ten characters), one blank, long time; the date alone at exactly midnight.
    virtual std::string DateTimeText() = 0;
    virtual void Sleep(int Milliseconds) = 0;
};

class TProgramEnd {
public:
    virtual ~TProgramEnd() = default;
    // Ends the program at once with ExitCode; the closing sequence of the forms does not run.
    virtual void Halt(int ExitCode) = 0;
};
