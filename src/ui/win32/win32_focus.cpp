#include "ui/win32/win32_focus.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/win32/win32_internal.h"

namespace ui::win32 {

void TFocus::SetFocus(HWND Window) {
    HWND top = GetAncestor(Window, GA_ROOT);
    if (!IsWindowVisible(top)) {
        fPendingFocus[top] = Window;
        return;
    }
    if (GetActiveWindow() != top) fSavedFocus[top] = Window;
    ::SetFocus(Window);
}

void TFocus::FormActivated(HWND Window, TForm& Form) {
    HWND focus = nullptr;
    if (const auto pending = fPendingFocus.find(Window); pending != fPendingFocus.end()) {
        focus = pending->second;
        fPendingFocus.erase(pending);
    } else if (const auto saved = fSavedFocus.find(Window); saved != fSavedFocus.end()) {
        focus = saved->second;
    }
    if (!focus || !IsWindow(focus) || !IsWindowEnabled(focus) || !IsWindowVisible(focus))
        focus = GetNextDlgTabItem(Window, nullptr, FALSE);
    if (focus) ::SetFocus(focus);
    std::erase(fActivations, Window);
    fActivations.push_back(Window);
    fCore.Report([&] { Form.Activated(); });
    // The other forms learn that they were left for a window of the program (their deactivation came first).
    if (TApplication* application = fCore.Application())
        fCore.Report([&] { application->WindowFocused(TWindowKind::Form, &Form); });
}

void TFocus::FormDeactivated(HWND Window, TForm& Form, HWND Next) {
    HWND focus = GetFocus();
    if (focus && IsChild(Window, focus)) fSavedFocus[Window] = focus;
    fCore.Report([&] { Form.Deactivated(); });
    // Another window of this program: a form reports itself; a box or dialog is reported here.
    if (!Next || GetWindowThreadProcessId(Next, nullptr) != GetCurrentThreadId()) return;
    if (dynamic_cast<const TForm*>(ControlOf(Next))) return;
    if (TApplication* application = fCore.Application())
        fCore.Report([&] {
            application->WindowFocused(IsSystemBox(Next) ? TWindowKind::SystemBox : TWindowKind::ProgramBox);
        });
}

// Left to the system, the activation would go to the next window in the z-order, which may be another
// program's, or to none.
void TFocus::ActivateFormBefore(HWND Window) {
    for (auto at = fActivations.rbegin(); at != fActivations.rend(); ++at)
        if (*at != Window && IsWindowVisible(*at) && IsWindowEnabled(*at)) {
            SetForegroundWindow(*at);
            SetActiveWindow(*at);
            return;
        }
}

void TFocus::Forget(HWND Window) {
    fSavedFocus.erase(Window);
    fPendingFocus.erase(Window);
    std::erase(fActivations, Window);
}

}  // namespace ui::win32
