// Focus and activation: which child a form gives the focus to when it is activated again, the order
// forms were active in (a hidden form hands the activation back to the one before it), and the reports
// of forms activated and left.
#pragma once

#include "ui/win32/win32_windows.h"

#include <map>
#include <vector>

namespace ui {
class TForm;
}

namespace ui::win32 {

class TWin32Core;

class TFocus {
public:
    explicit TFocus(TWin32Core& Core) : fCore(Core) {}

    // Gives Window the focus; a hidden form's child takes it when the form is shown.
    void SetFocus(HWND Window);
    void FormActivated(HWND Window, TForm& Form);
    // Next: the window that is activated instead (nullptr: none, or another thread's).
    void FormDeactivated(HWND Window, TForm& Form, HWND Next);
    // Hands the activation to the visible form that was active before Window.
    void ActivateFormBefore(HWND Window);
    void Forget(HWND Window);

private:
    TWin32Core& fCore;
    std::map<HWND, HWND> fSavedFocus;    // form -> the child that had the focus when it was left
    std::map<HWND, HWND> fPendingFocus;  // hidden form -> the child to focus once it is shown
    std::vector<HWND> fActivations;      // forms in the order they were last active, the latest at the back
};

}  // namespace ui::win32
