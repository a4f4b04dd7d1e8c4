// Places and sizes: the 96-DPI layout scaled to the screen, lowered for every form where one would not
// fit its screen's work area (ui/screen_fit.h); forms' frames and first places; labels in the z-order.
#pragma once

#include "ui/win32/win32_windows.h"

#include <vector>

namespace ui {
class TControl;
class TForm;
}  // namespace ui

namespace ui::win32 {

class TWin32Core;

DWORD FormStyle(const TForm& Form);
// The frame around a client area of a window of that style.
RECT FrameOf(DWORD Style);

class TPlacement {
public:
    TPlacement(TWin32Core& Core, int ScreenDpi) : fCore(Core), fScreenDpi(ScreenDpi), fDpi(ScreenDpi) {}

    // What the layout is drawn at: the screen's DPI, or less where a form would not fit.
    int Dpi() const { return fDpi; }
    int Scaled(int Length) const { return MulDiv(Length, fDpi, 96); }
    int Unscaled(int Length) const { return MulDiv(Length, 96, fDpi); }

    // A form's window: its style, frame and size; its first place unless the platform chooses it.
    void PlaceForm(TForm& Form);
    // A control at its place and size, Height grown by Extra, fitted to its caption when it is AutoSized.
    void PlaceControl(TControl& Control, int Extra = 0);
    // A form's window shown for the first time: centred in the work area when its position says so.
    void FirstShown(const TForm& Form);
    void Forget(HWND Window);
    // A label stands right before the first control it names in the z-order.
    void PlaceLabelBefore(TControl& Control);

private:
    void FitToScreen(TForm& Form, const RECT& Frame);
    void Rescale(TControl& Control);
    void ClipLabel(const TControl& Label);
    bool ShownBefore(HWND Window) const;

    TWin32Core& fCore;
    int fScreenDpi;
    int fDpi;
    std::vector<HWND> fShownOnce;
};

}  // namespace ui::win32
