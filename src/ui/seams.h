// What the program asks of the user and the system outside its own windows, behind small interfaces:
// each back end brings the real ones (its platform's modal boxes, the local clock, ending the program),
// tests pass scripted ones. Texts are Windows-1252 byte strings; line breaks in box texts are CR LF.
#pragma once

#include <optional>
#include <string>

#include "base/cp1252.h"

namespace ui {

class TForm;

class TDialogs {
public:
    virtual ~TDialogs() = default;
    // Modal question with the question icon and the buttons Yes and No; true for Yes. It follows the
    // platform's Yes/No rule: there is no Cancel, so Escape and the close button do nothing. The box is
    // a system box: the form it returns to does not count as coming back from a window of the program.
    virtual bool AskYesNo(TForm* Parent, const std::string& Text, const std::string& Caption) = 0;
    // Modal plain message with a single OK button (a window of the program). Shown as plain text.
    virtual void ShowMessage(TForm* Parent, const std::string& Text) = 0;
    // The same for UTF-8 text, for a message that carries a file name Windows-1252 may not hold; where
    // the dialogs show only Windows-1252 (scripted ones) such a character becomes "?".
    virtual void ShowMessageUtf8(TForm* Parent, const std::string& Utf8) {
        ShowMessage(Parent, qmx::Cp1252FromUtf8(Utf8));
    }
    // Modal information box with a single OK button. Shown as plain text.
    virtual void ShowInformation(TForm* Parent, const std::string& Text) = 0;
    // Modal error box: an exception that reached an event boundary. Shown as plain text.
    virtual void ShowError(TForm* Parent, const std::string& Text) = 0;
    // Input box starting with Default: the text as entered on OK (empty included), nothing on Cancel.
    virtual std::optional<std::string> InputQuery(TForm* Parent, const std::string& Caption,
                                                  const std::string& Prompt, const std::string& Default) = 0;
    // File dialogs with a filter in the "Description|Pattern|..." form; nothing when the user cancels.
    virtual std::optional<std::string> OpenFileName(TForm* Parent, const std::string& Filter) = 0;
    virtual std::optional<std::string> SaveFileName(TForm* Parent, const std::string& Filter) = 0;
};

class TClock {
public:
    virtual ~TClock() = default;
    // The long time text: two-digit hours, minutes and seconds in ASCII digits, so its 7th character is
    // a digit.
    virtual std::string LongTimeText() = 0;
    // Short date (ten characters), one blank, long time; the date alone at exactly midnight. ASCII digits.
    virtual std::string DateTimeText() = 0;
    virtual void Sleep(int Milliseconds) = 0;
};

class TProgramEnd {
public:
    virtual ~TProgramEnd() = default;
    // Ends the program at once with ExitCode; the closing sequence of the forms does not run.
    virtual void Halt(int ExitCode) = 0;
};

}  // namespace ui
