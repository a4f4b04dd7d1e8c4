#include "ui/win32/win32_message_loop.h"

#include "ui/form.h"
#include "ui/win32/win32_internal.h"

namespace ui::win32 {

namespace {

// The keys of the layer's navigation (ui/keyboard.h). With no control focused, Windows sends keys as
// WM_SYSKEYDOWN; without Alt they are the same keys.
bool NavigationKey(const MSG& Message, TKey& Key) {
    if (Message.message != WM_KEYDOWN && Message.message != WM_SYSKEYDOWN) return false;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0 || (Message.lParam & (LPARAM(1) << 29)))
        return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (Message.wParam) {
        case VK_TAB:
            Key = shift ? TKey::BackTab : TKey::Tab;
            return true;
        case VK_UP:
            Key = TKey::Up;
            break;
        case VK_DOWN:
            Key = TKey::Down;
            break;
        case VK_LEFT:
            Key = TKey::Left;
            break;
        case VK_RIGHT:
            Key = TKey::Right;
            break;
        case VK_RETURN:
            Key = TKey::Enter;
            break;
        default:
            return false;
    }
    return !shift;
}

}  // namespace

// Escape and the like are kept from the controls by IsDialogMessage.
void TMessageLoop::Dispatch(MSG& Message) {
    HWND top = Message.hwnd ? GetAncestor(Message.hwnd, GA_ROOT) : nullptr;
    if (auto* form = dynamic_cast<TForm*>(ControlOf(top))) {
        TKey key;
        bool used = false;
        if (NavigationKey(Message, key)) fCore.Report([&] { used = form->UserPressed(key); });
        if (used) return;
        if (IsDialogMessageW(top, &Message)) return;
    }
    TranslateMessage(&Message);
    DispatchMessageW(&Message);
}

void TMessageLoop::ProcessMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Left for the event loop that runs around this handler.
            PostQuitMessage(int(message.wParam));
            return;
        }
        Dispatch(message);
    }
}

int TMessageLoop::Run() {
    ++fLoops;
    MSG message;
    int exitCode = 0;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            exitCode = int(message.wParam);
            break;
        }
        if (got == -1) break;
        Dispatch(message);
    }
    --fLoops;
    return exitCode;
}

void TMessageLoop::Quit() {
    if (fLoops > 0) PostQuitMessage(0);
}

}  // namespace ui::win32
