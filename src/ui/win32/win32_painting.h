// Painting and colours: the fonts and brushes the back end made (kept until it ends), the colours of
// each control, and what it draws itself (push buttons with a text colour, panels, frames, pictures).
#pragma once

#include "ui/win32/win32_windows.h"

#include <map>
#include <string>
#include <tuple>

#include "ui/types.h"

namespace ui {
class TControl;
}

namespace ui::win32 {

class TWin32Core;

// What shows under a control: a field's own colour (edits, memos), the face colour (forms, panels), or
// its parent's background (the rest, unless it has a colour of its own).
enum class TBackdrop { Field, Face, SeeThrough };

class TPainter {
public:
    TPainter() = default;
    ~TPainter();
    TPainter(const TPainter&) = delete;
    TPainter& operator=(const TPainter&) = delete;

    // The platform's dialog font at 8 points unless Font names others; sizes scaled to Dpi.
    HFONT FontFor(const TFont& Font, int Dpi);
    HBRUSH Brush(COLORREF Colour);
    // Drawn without the visual style, which would ignore a text colour of its own.
    void ClassicLook(HWND Window);

private:
    bool FontInstalled(const std::string& Name);

    std::map<COLORREF, HBRUSH> fBrushes;
    std::map<std::tuple<std::string, int, bool>, HFONT> fFonts;
    std::map<std::string, bool> fInstalled;
    HMODULE fUxTheme = nullptr;
};

COLORREF Rgb(TColor Color);
// What a control's background is painted with, and its text.
COLORREF Background(const TWin32Core& Core, const TControl& Control);
COLORREF TextColour(const TWin32Core& Core, const TControl& Control);
// The size of the control's text in the window's font (a blank when empty).
SIZE TextExtent(HWND Window, const TControl& Control);
// Fills the window's client area with its control's background (the face colour for other windows).
void FillBackground(TWin32Core& Core, HWND Window, HDC Dc);
// A push button with a text colour of its own: drawn by us, as the platform draws button text in one
// colour only.
void DrawButton(const TWin32Core& Core, const DRAWITEMSTRUCT& Item);
// Text centred in one line of R, in the window's font and the control's text colour.
void DrawCentredText(const TWin32Core& Core, HWND Window, HDC Dc, RECT R, const TControl& Control);

}  // namespace ui::win32
