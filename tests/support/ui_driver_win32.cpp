#include "support/ui_driver.h"

#include <map>

#include "ui/application.h"
#include "ui/win32/win32_backend.h"
#include "ui/win32/win32_internal.h"

namespace qmxtest {

namespace {

HWND Hwnd(const ui::TControl& Control) { return static_cast<HWND>(ui::win32::WindowOf(Control)); }

// Handles what is waiting for a while, so windows appear, activate and close.
void Settle(int Milliseconds = 100) {
    const DWORD end = GetTickCount() + DWORD(Milliseconds);
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(10);
    } while (GetTickCount() < end);
}

void PutCaretAtEnd(HWND Edit) {
    const int length = GetWindowTextLengthA(Edit);
    SendMessageA(Edit, EM_SETSEL, WPARAM(length), LPARAM(length));
}

std::map<UINT_PTR, ui::TControl*>& LaterClicks() {
    static std::map<UINT_PTR, ui::TControl*> clicks;
    return clicks;
}

void CALLBACK ClickNow(HWND, UINT, UINT_PTR Timer, DWORD) {
    KillTimer(nullptr, Timer);
    const auto at = LaterClicks().find(Timer);
    if (at == LaterClicks().end()) return;
    ui::TControl* control = at->second;
    LaterClicks().erase(at);
    Click(*control);
}

}  // namespace

std::shared_ptr<void> StartPlatform(int&, char**) {
    ui::win32::InitProcess();
    return nullptr;
}

std::unique_ptr<ui::TBackend> MakeBackend() { return std::make_unique<ui::win32::TWin32Backend>(); }

void AttachBackend(ui::TBackend& Backend, ui::TApplication& Application) {
    static_cast<ui::win32::TWin32Backend&>(Backend).Attach(Application);
}

// What a button, check box or radio button tells its parent when the user clicks it (a disabled one
// takes no click).
void Click(ui::TControl& Control) {
    HWND button = Hwnd(Control);
    if (!IsWindowEnabled(button)) return;
    SendMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

void Type(ui::TControl& Edit, const std::string& Keys) {
    HWND edit = Hwnd(Edit);
    for (const char key : Keys) {
        PutCaretAtEnd(edit);
        SendMessageA(edit, WM_CHAR, WPARAM(static_cast<unsigned char>(key)), 1);
    }
}

void Backspace(ui::TControl& Edit) {
    HWND edit = Hwnd(Edit);
    PutCaretAtEnd(edit);
    SendMessageA(edit, WM_CHAR, VK_BACK, 1);
}

bool UserClose(ui::TForm& Form) {
    SendMessageA(Hwnd(Form), WM_CLOSE, 0, 0);
    return !Form.Visible();
}

bool Activate(ui::TForm& Form) {
    Form.Show();
    HWND window = Hwnd(Form);
    for (int i = 0; i < 100; ++i) {
        if (GetActiveWindow() == window) return true;
        SetForegroundWindow(window);
        SetActiveWindow(window);
        Settle(50);
    }
    return GetActiveWindow() == window;
}

// A plain window of this program takes the focus for a moment; while it is open it counts as the Yes/No
// question when SystemBox is set.
void VisitOtherWindow(bool SystemBox) {
    ui::win32::gSystemBoxOpen = SystemBox;
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 120, 60, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(other);
    SetActiveWindow(other);
    Settle();
    DestroyWindow(other);
    ui::win32::gSystemBoxOpen = false;
    Settle();
}

void ClickLater(ui::TControl& Control, std::chrono::milliseconds Delay) {
    const UINT_PTR timer = SetTimer(nullptr, 0, UINT(Delay.count()), ClickNow);
    LaterClicks()[timer] = &Control;
}

}  // namespace qmxtest
