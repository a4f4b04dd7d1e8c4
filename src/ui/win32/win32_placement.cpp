#include "ui/win32/win32_placement.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/screen_fit.h"
#include "ui/win32/win32_internal.h"
#include "ui/win32/win32_peers.h"

namespace ui::win32 {

DWORD FormStyle(const TForm& Form) {
    return Form.BorderStyle() == TBorderStyle::Single
               ? WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX
               : WS_OVERLAPPEDWINDOW;
}

RECT FrameOf(DWORD Style) {
    RECT r{0, 0, 0, 0};
    AdjustWindowRectEx(&r, Style, FALSE, WS_EX_CONTROLPARENT);
    return r;
}

bool TPlacement::ShownBefore(HWND Window) const {
    return std::find(fShownOnce.begin(), fShownOnce.end(), Window) != fShownOnce.end();
}

void TPlacement::Forget(HWND Window) { std::erase(fShownOnce, Window); }

// Lowers the scale of every form when Form's window drawn at the screen's DPI would not fit the work
// area of its screen.
void TPlacement::FitToScreen(TForm& Form, const RECT& Frame) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromWindow(Hwnd(Form), MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
    const RECT& work = monitor.rcWork;
    const int dpi = FittingDpi(fScreenDpi, Form.ClientWidth(), Form.ClientHeight(), Frame.right - Frame.left,
                               Frame.bottom - Frame.top, work.right - work.left, work.bottom - work.top);
    if (dpi >= fDpi) return;
    fDpi = dpi;
    if (TApplication* application = fCore.Application())
        for (TForm* form : application->Forms())
            if (form != &Form) Rescale(*form);
    for (const auto& child : Form.Controls()) Rescale(*child);
}

// Draws Control and what it holds at the back end's new scale: fonts, places and sizes.
void TPlacement::Rescale(TControl& Control) {
    SendMessageA(Hwnd(Control), WM_SETFONT,
                 reinterpret_cast<WPARAM>(fCore.Painter.FontFor(Control.Font(), fDpi)), TRUE);
    fCore.PeerOf(Control).ShowBounds();
    if (const auto* container = dynamic_cast<const TWinControl*>(&Control))
        for (const auto& child : container->Controls()) Rescale(*child);
}

void TPlacement::PlaceForm(TForm& Form) {
    HWND window = Hwnd(Form);
    const DWORD style = FormStyle(Form);
    const DWORD old = DWORD(GetWindowLongPtrA(window, GWL_STYLE));
    const bool restyled = (old & ~WS_VISIBLE & ~WS_CLIPCHILDREN) != style;
    if (restyled)
        SetWindowLongPtrA(window, GWL_STYLE, LONG_PTR(style | WS_CLIPCHILDREN | (old & WS_VISIBLE)));
    const RECT frame = FrameOf(style);
    FitToScreen(Form, frame);
    const int width = Scaled(Form.ClientWidth()) + frame.right - frame.left;
    const int height = Scaled(Form.ClientHeight()) + frame.bottom - frame.top;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE;
    int left = 0, top = 0;
    if (!ShownBefore(window) && Form.Position() == TPosition::Default &&
        (Form.Left() != 0 || Form.Top() != 0)) {
        flags &= ~UINT(SWP_NOMOVE);
        left = Scaled(Form.Left());
        top = Scaled(Form.Top());
    }
    if (restyled) flags |= SWP_FRAMECHANGED;
    SetWindowPos(window, nullptr, left, top, width, height, flags);
}

void TPlacement::PlaceControl(TControl& Control, int Extra) {
    HWND window = Hwnd(Control);
    int width = Scaled(Control.Width());
    int height = Scaled(Control.Height());
    if (Control.AutoSized()) fCore.PeerOf(Control).FitText(TextExtent(window, Control), width, height);
    SetWindowPos(window, nullptr, Scaled(Control.Left()), Scaled(Control.Top()), width, height + Extra,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ClipLabel(Control.LabelledBy() ? *Control.LabelledBy() : Control);
}

void TPlacement::FirstShown(const TForm& Form) {
    HWND window = Hwnd(Form);
    if (ShownBefore(window)) return;
    fShownOnce.push_back(window);
    if (Form.Position() != TPosition::ScreenCenter) return;
    RECT work, outer;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(window, &outer);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    SetWindowPos(window, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A label that reaches under the control it names, and stands over it for the z-order below, leaves
// the control's place out of its window, so it covers none of it.
void TPlacement::ClipLabel(const TControl& Control) {
    const auto* label = dynamic_cast<const TLabel*>(&Control);
    if (!label) return;
    const auto& labelled = label->Labelled();
    HWND tag = Hwnd(*label);
    if (labelled.empty() || !tag || !Hwnd(*labelled.front())) return;
    RECT own, named, both;
    GetWindowRect(tag, &own);
    GetWindowRect(Hwnd(*labelled.front()), &named);
    if (!IntersectRect(&both, &own, &named)) {
        SetWindowRgn(tag, nullptr, TRUE);
        return;
    }
    HRGN region = CreateRectRgn(0, 0, own.right - own.left, own.bottom - own.top);
    HRGN cut =
        CreateRectRgn(both.left - own.left, both.top - own.top, both.right - own.left, both.bottom - own.top);
    CombineRgn(region, region, cut, RGN_DIFF);
    DeleteObject(cut);
    SetWindowRgn(tag, region, TRUE);  // the window owns the region from here on
}

// Windows' accessibility layer names an edit without text of its own by the static control before it.
// The control moves to just under its label, which was made before it, so whatever lay over the label
// still does.
void TPlacement::PlaceLabelBefore(TControl& Control) {
    TLabel* label = Control.LabelledBy();
    if (!label || label->Labelled().front() != &Control) return;
    HWND named = Hwnd(Control), tag = Hwnd(*label);
    if (!named || !tag || GetParent(named) != GetParent(tag)) return;
    if (GetWindow(named, GW_HWNDPREV) != tag)
        SetWindowPos(named, tag, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ClipLabel(*label);
}

}  // namespace ui::win32
