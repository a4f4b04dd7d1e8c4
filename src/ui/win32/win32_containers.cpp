#include "ui/win32/win32_containers.h"

#include <commctrl.h>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/win32/win32_internal.h"
#include "ui/win32/win32_peers.h"

namespace ui::win32 {

namespace {

// Together with ForwardProc this id names the subclass, so installing and removing must pass the
// same pair.
constexpr UINT_PTR ForwardSubclass = 1;

// The back end of one of its own windows: handed over as the window is made (WM_NCCREATE comes first
// but for a window's WM_GETMINMAXINFO) and kept in its user data.
TWin32Core* CoreOf(HWND Window, UINT Message, LPARAM LParam) {
    if (Message == WM_NCCREATE)
        SetWindowLongPtrA(
            Window, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTA*>(LParam)->lpCreateParams));
    return reinterpret_cast<TWin32Core*>(GetWindowLongPtrA(Window, GWLP_USERDATA));
}

// The brush and colours of a child's background (WM_CTLCOLOR*).
LRESULT ChildColours(TWin32Core& Core, HDC Dc, const TControl& Child) {
    const COLORREF back = Background(Core, Child);
    SetTextColor(Dc, TextColour(Core, Child));
    SetBkColor(Dc, back);
    SetBkMode(Dc, OPAQUE);
    // Windows fills the child's background with the returned brush, so it has the same colour as
    // the one set behind the text.
    return reinterpret_cast<LRESULT>(Core.Painter.Brush(back));
}

// What every container does with its children's messages; true when Message was handled.
bool ContainerMessage(TWin32Core& Core, UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) {
    switch (Message) {
        case WM_COMMAND:
            if (LParam)
                if (const TControl* child = ControlOf(reinterpret_cast<HWND>(LParam));
                    child && !Core.Updating)
                    Core.Report([&] { Core.PeerOf(*child).Command(HIWORD(WParam)); });
            Result = 0;
            return true;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
            if (const TControl* child = ControlOf(reinterpret_cast<HWND>(LParam))) {
                Result = ChildColours(Core, reinterpret_cast<HDC>(WParam), *child);
                return true;
            }
            return false;
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(LParam);
            if (item.CtlType != ODT_BUTTON) return false;
            DrawButton(Core, item);
            Result = TRUE;
            return true;
        }
        default:
            return false;
    }
}

LRESULT CALLBACK FormProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    TWin32Core* core = CoreOf(Window, Message, LParam);
    if (!core) return DefWindowProcW(Window, Message, WParam, LParam);
    LRESULT result = 0;
    if (ContainerMessage(*core, Message, WParam, LParam, result)) return result;
    auto* form = static_cast<TForm*>(ControlOf(Window));
    switch (Message) {
        case WM_ACTIVATE:
            if (!form) break;
            if (LOWORD(WParam) == WA_INACTIVE)
                core->Focus.FormDeactivated(Window, *form, reinterpret_cast<HWND>(LParam));
            else if (!HIWORD(WParam))
                core->Focus.FormActivated(Window, *form);
            return 0;
        case WM_CLOSE:
            // The layer decides; a form that may close is hidden by it, never destroyed here.
            if (form) core->Report([&] { form->UserClose(); });
            return 0;
        case WM_ERASEBKGND:
            FillBackground(*core, Window, reinterpret_cast<HDC>(WParam));
            return 1;
        case WM_SIZE:
            for (HWND child = GetWindow(Window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (const TControl* control = ControlOf(child)) core->PeerOf(*control).ParentSized();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(Window, Message, WParam, LParam);
}

// Panels, frames and pictures: painted by their peers.
LRESULT CALLBACK PanelProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    TWin32Core* core = CoreOf(Window, Message, LParam);
    if (!core) return DefWindowProcW(Window, Message, WParam, LParam);
    LRESULT result = 0;
    if (ContainerMessage(*core, Message, WParam, LParam, result)) return result;
    const TControl* control = ControlOf(Window);
    switch (Message) {
        case WM_ERASEBKGND:
            FillBackground(*core, Window, reinterpret_cast<HDC>(WParam));
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(Window, &paint);
            if (control) core->PeerOf(*control).Paint(dc);
            EndPaint(Window, &paint);
            return 0;
        }
        case WM_SETFONT:
            SetPropA(Window, "QmxFont", reinterpret_cast<HANDLE>(WParam));
            if (LParam) InvalidateRect(Window, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(GetPropA(Window, "QmxFont"));
        case WM_NCHITTEST:
            if (control && core->PeerOf(*control).ClickThrough()) return HTTRANSPARENT;
            break;
        default:
            break;
    }
    return DefWindowProcW(Window, Message, WParam, LParam);
}

// A group box leaves its inside unpainted: it gets the parent's background here.
LRESULT CALLBACK ForwardProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam, UINT_PTR,
                             DWORD_PTR Core) {
    auto& core = *reinterpret_cast<TWin32Core*>(Core);
    LRESULT result = 0;
    if (ContainerMessage(core, Message, WParam, LParam, result)) return result;
    if (Message == WM_ERASEBKGND) {
        FillBackground(core, Window, reinterpret_cast<HDC>(WParam));
        return 1;
    }
    return DefSubclassProc(Window, Message, WParam, LParam);
}

}  // namespace

void RegisterClasses() {
    // Unicode windows: their captions and the keys typed into them are UTF-16, whatever the system's
    // ANSI code page.
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.style = CS_DBLCLKS;
    form.lpfnWndProc = FormProc;
    form.hInstance = GetModuleHandleA(nullptr);
    form.hIcon = LoadIconW(form.hInstance, MAKEINTRESOURCEW(1));
    if (!form.hIcon) form.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    form.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    form.lpszClassName = FormClass;
    RegisterClassExW(&form);

    WNDCLASSEXW panel = form;
    panel.style = CS_HREDRAW | CS_VREDRAW;
    panel.lpfnWndProc = PanelProc;
    panel.hIcon = nullptr;
    panel.lpszClassName = PanelClass;
    RegisterClassExW(&panel);
    panel.lpszClassName = ImageClass;
    RegisterClassExW(&panel);
    panel.lpszClassName = BevelClass;
    RegisterClassExW(&panel);
}

void ForwardChildren(TWin32Core& Core, HWND GroupBox) {
    // Core is stored as a bare pointer and must outlive the subclass.
    SetWindowSubclass(GroupBox, ForwardProc, ForwardSubclass, reinterpret_cast<DWORD_PTR>(&Core));
}

void StopForwarding(HWND GroupBox) { RemoveWindowSubclass(GroupBox, ForwardProc, ForwardSubclass); }

}  // namespace ui::win32
