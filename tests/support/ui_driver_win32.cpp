/*
 * Plays the user on Win32 windows by sending or posting the messages that input would cause. Sent
 * messages (Click, Type, Paste, UserClose) are handled before the call returns; posted keys,
 * timers and alert events need the message queue, which Settle or the application's
 * ProcessMessages runs. Delayed clicks and heard alerts wait in two static maps, since the
 * system's callbacks carry no pointer of ours.
 */
#include "support/ui_driver.h"

#include <algorithm>
#include <map>

#include <ole2.h>
#include <oleacc.h>

#include "base/cp1252.h"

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
        // No window is named, so this takes messages for every window of the thread and also the
        // timers that belong to none, such as those of ClickLater.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    } while (GetTickCount() < end);
}

void PutCaretAtEnd(HWND Edit) {
    const int length = GetWindowTextLengthW(Edit);
    // Equal start and end set the caret without selecting; the next key or paste then adds text
    // and replaces none.
    SendMessageW(Edit, EM_SETSEL, WPARAM(length), LPARAM(length));
}

// A timer procedure gets only the timer's ID, so the control to click is looked up here.
std::map<UINT_PTR, ui::TControl*>& LaterClicks() {
    static std::map<UINT_PTR, ui::TControl*> clicks;
    return clicks;
}

void CALLBACK ClickNow(HWND, UINT, UINT_PTR Timer, DWORD) {
    // A timer repeats until killed; this one must click once.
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

std::unique_ptr<ui::TClock> MakeClock() { return std::make_unique<ui::win32::TWin32Clock>(); }

// What a button, check box or radio button tells its parent when the user clicks it (a disabled one
// takes no click).
void Click(ui::TControl& Control) {
    HWND button = Hwnd(Control);
    // A sent message reaches the parent even for a disabled button, so the check is made here.
    if (!IsWindowEnabled(button)) return;
    SendMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

void Type(ui::TControl& Edit, const std::string& Keys) {
    HWND edit = Hwnd(Edit);
    for (const wchar_t key : ui::win32::WideFromAnsi(Keys)) {
        PutCaretAtEnd(edit);
        SendMessageW(edit, WM_CHAR, WPARAM(key), 1);
    }
}

void Paste(ui::TControl& Edit, const std::string& Utf8) {
    HWND edit = Hwnd(Edit);
    const std::wstring text = ui::win32::Wide(Utf8);
    // The clipboard takes only movable memory, and the text needs its closing zero: 3 characters
    // take 4 * 2 = 8 bytes.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* copy = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, copy);
    GlobalUnlock(memory);
    if (!OpenClipboard(edit)) {
        GlobalFree(memory);
        return;
    }
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, memory);
    // Closed before WM_PASTE, because the edit opens the clipboard itself.
    CloseClipboard();
    PutCaretAtEnd(edit);
    SendMessageW(edit, WM_PASTE, 0, 0);
}

std::string NativeText(const ui::TControl& Control) { return ui::win32::WindowTextUtf8(Hwnd(Control)); }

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
    // The system may refuse to change the foreground window, so this asks up to 100 times, at
    // least 50 ms apart: some 5 seconds before it gives up.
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
    // Marked before it is shown, and so before it takes the activation.
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_CAPTION, 0, 0, 120, 60, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    if (SystemBox) ui::win32::MarkSystemBox(other);
    ShowWindow(other, SW_SHOW);
    SetForegroundWindow(other);
    SetActiveWindow(other);
    Settle();
    DestroyWindow(other);
    Settle();
}

void ClickLater(ui::TControl& Control, std::chrono::milliseconds Delay) {
    const UINT_PTR timer = SetTimer(nullptr, 0, UINT(Delay.count()), ClickNow);
    // Stored in time: ClickNow runs only when this thread handles messages. With no window given,
    // the system chooses the ID.
    LaterClicks()[timer] = &Control;
}

namespace {

// Posts a key as the keyboard would, to the focused window (as WM_SYSKEYDOWN to the active one when
// nothing has the focus), with Shift held or not, and lets the application handle it.
void Press(ui::TForm& Form, WPARAM Key, bool Shift = false) {
    BYTE keys[256];
    GetKeyboardState(keys);
    const BYTE shift = keys[VK_SHIFT];
    // The high bit means held down. Setting the state lets code that asks GetKeyState see Shift,
    // which posted messages alone would not change.
    keys[VK_SHIFT] = Shift ? 0x80 : 0;
    SetKeyboardState(keys);
    HWND focus = GetFocus();
    const UINT down = focus ? WM_KEYDOWN : WM_SYSKEYDOWN, up = focus ? WM_KEYUP : WM_SYSKEYUP;
    if (!focus) focus = GetActiveWindow() ? GetActiveWindow() : Hwnd(Form);
    const UINT scan = MapVirtualKeyA(UINT(Key), MAPVK_VK_TO_VSC);
    // Bits 0-15 hold the repeat count and bits 16-23 the scan code: Tab, scan code 0x0F, gives
    // 0x000F0001. The release adds the two top bits, giving 0xC00F0001, for a key that was down
    // and goes up.
    PostMessageA(focus, down, Key, LPARAM(1 | scan << 16));
    PostMessageA(focus, up, Key, LPARAM(1 | scan << 16 | 3u << 30));
    Form.Application().ProcessMessages();
    // Put back only after ProcessMessages, as the key is handled there and needs the Shift set
    // above.
    keys[VK_SHIFT] = shift;
    SetKeyboardState(keys);
}

}  // namespace

void PressKey(ui::TForm& Form, ui::TKey Key) {
    switch (Key) {
        case ui::TKey::Tab:
            return Press(Form, VK_TAB);
        case ui::TKey::BackTab:
            return Press(Form, VK_TAB, true);
        case ui::TKey::Up:
            return Press(Form, VK_UP);
        case ui::TKey::Down:
            return Press(Form, VK_DOWN);
        case ui::TKey::Left:
            return Press(Form, VK_LEFT);
        case ui::TKey::Right:
            return Press(Form, VK_RIGHT);
        case ui::TKey::Enter:
            return Press(Form, VK_RETURN);
    }
}

void PressSpace(ui::TForm& Form) { Press(Form, VK_SPACE); }

namespace {

// Takes ownership of Text and frees it, so the caller must not use it afterwards. A null Text
// gives an empty string, and SysFreeString accepts null too.
std::string Ansi(BSTR Text) {
    std::string text;
    if (Text)
        for (const wchar_t* c = Text; *c; ++c)
            text += qmx::Cp1252FromUnicode(std::u32string(1, char32_t(*c)));
    SysFreeString(Text);
    return text;
}

// A text of Control's MSAA object, as a screen reader asks for it.
std::string AccessibleText(const ui::TControl& Control,
                           HRESULT (STDMETHODCALLTYPE IAccessible::*Get)(VARIANT, BSTR*)) {
    static const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)com;
    IAccessible* accessible = nullptr;
    const HRESULT hr = AccessibleObjectFromWindow(Hwnd(Control), DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                                  reinterpret_cast<void**>(&accessible));
    // The error is returned as text, so a failing test shows the code instead of an empty name.
    if (FAILED(hr)) return "(no accessible object " + std::to_string(long(hr)) + ")";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    const HRESULT got = (accessible->*Get)(self, &text);
    accessible->Release();
    // S_FALSE means the object has no such text.
    return got == S_OK ? Ansi(text) : std::string();
}

std::map<HWND, std::string>& Alerts() {
    static std::map<HWND, std::string> alerts;
    return alerts;
}

void CALLBACK AlertHeard(HWINEVENTHOOK, DWORD, HWND Window, LONG Object, LONG Child, DWORD, DWORD) {
    IAccessible* accessible = nullptr;
    VARIANT child;
    VariantInit(&child);
    if (FAILED(AccessibleObjectFromEvent(Window, DWORD(Object), DWORD(Child), &accessible, &child))) return;
    BSTR name = nullptr;
    VARIANT role;
    VariantInit(&role);
    const bool alert =
        accessible->get_accRole(child, &role) == S_OK && role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_ALERT;
    // Kept under the top-level window, where TakeAnnouncement looks, even when a child raised it;
    // another role is marked in the text, so that a comparison with the expected words fails.
    if (accessible->get_accName(child, &name) == S_OK)
        Alerts()[GetAncestor(Window, GA_ROOT)] = (alert ? "" : "(not an alert) ") + Ansi(name);
    accessible->Release();
}

}  // namespace

std::string AccessibleName(const ui::TControl& Control) {
    return AccessibleText(Control, &IAccessible::get_accName);
}

std::string AccessibleDescription(const ui::TControl& Control) {
    return AccessibleText(Control, &IAccessible::get_accDescription);
}

std::string TakeAnnouncement(const ui::TForm& Form) {
    // Out of context means the system queues the events and calls AlertHeard as this thread
    // handles messages, so the Settle below is what delivers them.
    static const HWINEVENTHOOK hook = SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr,
                                                      AlertHeard, 0, 0, WINEVENT_OUTOFCONTEXT);
    (void)hook;
    Settle(50);
    const auto heard = Alerts().find(Hwnd(Form));
    if (heard == Alerts().end()) return std::string();
    const std::string text = heard->second;
    Alerts().erase(heard);
    return text;
}

}  // namespace qmxtest
