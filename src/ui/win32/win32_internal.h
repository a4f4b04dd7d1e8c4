// What the parts of the Win32 back end and its dialogs share: the back end's state (its parts), the
// windows' links to their controls, and the boundary its reports cross.
#pragma once

#include "ui/win32/win32_windows.h"

#include <exception>
#include <map>
#include <memory>
#include <string>

#include "ui/backend.h"
#include "ui/controls.h"
#include "ui/win32/win32_focus.h"
#include "ui/win32/win32_message_loop.h"
#include "ui/win32/win32_painting.h"
#include "ui/win32/win32_placement.h"

namespace ui {
class TApplication;
}

namespace ui::win32 {

class TPeer;

// The control a window of the back end draws; nullptr for other windows.
TControl* ControlOf(HWND Window);
// Links Window to the control it draws, or undoes the link.
void Link(HWND Window, TControl& Control);
void Unlink(HWND Window);
inline HWND Hwnd(const TControl& Control) { return static_cast<HWND>(Control.Native()); }

// Text crosses to and from Windows as UTF-16 (the W functions), to and from the layer as UTF-8: the
// system's ANSI code page plays no part.
std::wstring Wide(const std::string& Utf8);
std::string Utf8Of(const wchar_t* Text, int Length);
// A window's text as UTF-8.
std::string WindowTextUtf8(HWND Window);
// A control's text as the user sees it, and a Windows-1252 text of the program, as UTF-16.
inline std::wstring WideText(const TControl& Control) { return Wide(Control.TextUtf8()); }
std::wstring WideFromAnsi(const std::string& Cp1252);

// Marks a window of the program as a system box (the Yes/No question): a form left for it is not left
// for a window of the program.
void MarkSystemBox(HWND Window);
bool IsSystemBox(HWND Window);

// The back end's state and work, in its parts. The windows the back end registers (forms, panels,
// pictures, frames) and the group boxes it subclasses carry a pointer to it, which is how their
// procedures reach it.
class TWin32Core {
public:
    TWin32Core(const TBackend& Backend, int ScreenDpi);
    ~TWin32Core();
    TWin32Core(const TWin32Core&) = delete;
    TWin32Core& operator=(const TWin32Core&) = delete;

    TApplication* Application() const { return fBackend.Application(); }
    TPainter Painter;
    TPlacement Placement;
    TFocus Focus;
    TMessageLoop Loop;
    // Set while an Update is applied: the native controls' own notifications are not reports then.
    int Updating = 0;

    void Create(TControl& Control);
    void Destroy(TControl& Control);
    void Update(TControl& Control, TProperty Property);
    void UpdateOwn(TControl& Control, TOwnProperty Property);
    // Sends the control's font (and its children's that follow it) to the native controls.
    void ApplyFont(TControl& Control);
    // Shows every property of Control anew (a memo made anew).
    void ApplyAll(TControl& Control);
    TPeer& PeerOf(const TControl& Control) const { return *fPeers.at(&Control); }

    // Runs a report of the back end; nothing may unwind through Windows' own frames. An exception that
    // gets here (a handler nested in a modal box's loop leaves it to its caller, and the caller here is
    // Windows) is shown in an error box, as the layer shows one leaving a handler.
    template <class F>
    void Report(F&& Action) {
        std::string failure;
        try {
            Action();
        } catch (const std::exception& e) {
            failure = *e.what() ? e.what() : "Unknown error";
        } catch (...) {
            failure = "Unknown error";
        }
        if (!failure.empty()) ShowFailure(failure);
    }

private:
    void ShowFailure(const std::string& Failure);
    const TBackend& fBackend;
    std::map<const TControl*, std::unique_ptr<TPeer>> fPeers;
};

}  // namespace ui::win32
