// The control layer drawn with the Win32 API, and the real seams on Windows: modal boxes, the clock,
// ending the program. Texts cross into Windows in the ANSI code page (the *A functions), as the layer's
// byte strings are. Places and sizes are those of a 96-DPI screen, scaled by the system DPI, or less
// where a form would not fit its screen's work area (ui/screen_fit.h).
#pragma once

#include <memory>
#include <string>

#include "ui/backend.h"
#include "ui/seams.h"

namespace ui::win32 {

// Before any window: system DPI awareness and the common controls' classes.
void InitProcess();

class TWin32Backend final : public TBackend {
public:
    // ScreenDpi: the screen's DPI as the layout is to take it (tests), 0 for the system's.
    explicit TWin32Backend(int ScreenDpi = 0);
    ~TWin32Backend() override;
    TWin32Backend(const TWin32Backend&) = delete;
    TWin32Backend& operator=(const TWin32Backend&) = delete;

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

    // Pixels on this screen for a length of the 96-DPI layout, and back.
    int Scaled(int Length) const;
    int Unscaled(int Length) const;

private:
    std::unique_ptr<class TWin32Core> fCore;
};

// The window drawing Control (a HWND), for tests and screenshots.
void* WindowOf(const TControl& Control);

class TWin32Dialogs final : public TDialogs {
public:
    // Title: the caption of the message boxes (the program's title).
    explicit TWin32Dialogs(std::string Title) : fTitle(std::move(Title)) {}

    bool AskYesNo(TForm* Parent, const std::string& Text, const std::string& Caption) override;
    void ShowMessage(TForm* Parent, const std::string& Text) override;
    void ShowMessageUtf8(TForm* Parent, const std::string& Utf8) override;
    void ShowInformation(TForm* Parent, const std::string& Text) override;
    void ShowError(TForm* Parent, const std::string& Text) override;
    std::optional<std::string> InputQuery(TForm* Parent, const std::string& Caption,
                                          const std::string& Prompt, const std::string& Default) override;
    std::optional<std::string> OpenFileName(TForm* Parent, const std::string& Filter) override;
    std::optional<std::string> SaveFileName(TForm* Parent, const std::string& Filter) override;

private:
    std::string fTitle;
};

// Date and time in the user's regional formats where they keep the shapes the request relies on (a
// ten-character date, two-digit time fields); otherwise dd/MM/yyyy and HH:mm:ss.
class TWin32Clock final : public TClock {
public:
    std::string LongTimeText() override;
    std::string DateTimeText() override;
    void Sleep(int Milliseconds) override;
};

// Ends the event loop with the exit code; the program then returns from main.
class TWin32ProgramEnd final : public TProgramEnd {
public:
    void Halt(int ExitCode) override;
};

}  // namespace ui::win32
