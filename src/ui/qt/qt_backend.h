// The control layer drawn with Qt 6 Widgets, and the real seams on Qt: modal boxes, the clock, ending the
// program. A QApplication must exist while these are used.
#pragma once

#include <memory>

#include "ui/backend.h"
#include "ui/seams.h"

class QString;
class QWidget;

namespace ui::qt {

class TQtBackend final : public TBackend {
public:
    TQtBackend();
    ~TQtBackend() override;

    void Create(TControl& Control) override;
    void Destroy(TControl& Control) override;
    void Update(TControl& Control, TProperty Property) override;
    void UpdateOwn(TControl& Control, TOwnProperty Property) override;
    void SetFocus(TControl& Control) override;
    TControl* FocusedControl() override;
    void SelectAll(TControl& Edit) override;
    bool IsActive(const TForm& Form) override;
    TRect FrameExtent(const TForm& Form) override;
    void Announce(TForm& Form, const std::string& Text) override;
    void ProcessMessages() override;
    int Run() override;
    void Quit() override;

    // A length of the layout in the pixels the widgets are drawn with: the same, unless a form would not
    // fit the available area of its screen (ui/screen_fit.h), then less, for every form.
    int Scaled(int Length) const;

private:
    std::unique_ptr<class TQtCore> fCore;
};

// The widget drawing Control (for tests that drive the real widgets and for screenshots).
QWidget* WidgetOf(const TControl& Control);

// Windows-1252 bytes and Qt's text.
QString FromAnsi(const std::string& Bytes);
// A control's text as the user sees it (see TControl::TextUtf8).
QString Shown(const TControl& Control);
std::string ToAnsi(const QString& Text);

// Marks a window as a system box: the form it returns to does not count it as a window of the program.
void MarkSystemBox(QWidget& Window);

class TQtDialogs final : public TDialogs {
public:
    bool AskYesNo(TForm* Parent, const std::string& Text, const std::string& Caption) override;
    void ShowMessage(TForm* Parent, const std::string& Text) override;
    void ShowMessageUtf8(TForm* Parent, const std::string& Utf8) override;
    void ShowInformation(TForm* Parent, const std::string& Text) override;
    void ShowError(TForm* Parent, const std::string& Text) override;
    std::optional<std::string> InputQuery(TForm* Parent, const std::string& Caption,
                                          const std::string& Prompt, const std::string& Default) override;
    std::optional<std::string> OpenFileName(TForm* Parent, const std::string& Filter) override;
    std::optional<std::string> SaveFileName(TForm* Parent, const std::string& Filter) override;
};

// Date and time in the default locale where its formats keep the shapes the request relies on (a
// ten-character date, two-digit time fields) and its digits are ASCII; otherwise dd/MM/yyyy and HH:mm:ss.
class TQtClock final : public TClock {
public:
    std::string LongTimeText() override;
    std::string DateTimeText() override;
    void Sleep(int Milliseconds) override;
};

class TQtProgramEnd final : public TProgramEnd {
public:
    void Halt(int ExitCode) override;
};

}  // namespace ui::qt
