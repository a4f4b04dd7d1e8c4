#include "ui/win32/win32_painting.h"

#include "ui/controls.h"
#include "ui/win32/win32_internal.h"
#include "ui/win32/win32_peers.h"

namespace ui::win32 {

namespace {

// Runs only when the enumeration finds a match, so the caller's flag stays false for a missing
// font.
int CALLBACK FontFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM Found) {
    *reinterpret_cast<bool*>(Found) = true;
    // Zero ends the enumeration, as one match is enough.
    return 0;
}

}  // namespace

TPainter::~TPainter() {
    for (auto& [colour, brush] : fBrushes) DeleteObject(brush);
    for (auto& [key, font] : fFonts) DeleteObject(font);
    if (fUxTheme) FreeLibrary(fUxTheme);
}

// The answer is kept for the painter's lifetime, so a font installed later under a name already
// asked for is not noticed.
bool TPainter::FontInstalled(const std::string& Name) {
    if (const auto at = fInstalled.find(Name); at != fInstalled.end()) return at->second;
    LOGFONTA wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(wanted.lfFaceName, Name.c_str(), LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExA(screen, &wanted, FontFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return fInstalled[Name] = found;
}

// The first installed name in Font.Names wins. Pixels count before Points, and with neither set
// the size is 8 points.
HFONT TPainter::FontFor(const TFont& Font, int Dpi) {
    std::string face = "MS Shell Dlg 2";
    for (const std::string& name : Font.Names)
        if (FontInstalled(name)) {
            face = name;
            break;
        }
    // A negative height asks for the height of the characters, not of the whole cell. 8 points at
    // 96 DPI give 8 * 96 / 72, rounded to 11, so -11; at 144 DPI they give -16.
    const int height = Font.Pixels > 0   ? -MulDiv(Font.Pixels, Dpi, 96)
                       : Font.Points > 0 ? -MulDiv(Font.Points, Dpi, 72)
                                         : -MulDiv(8, Dpi, 72);
    // The key holds the final height, so 8 points and 11 pixels at 96 DPI share one font. A new
    // entry starts null and is filled below; if creation fails it stays null and the next call
    // tries again.
    HFONT& font = fFonts[{face, height, Font.Bold}];
    if (!font) {
        LOGFONTA log{};
        log.lfHeight = height;
        log.lfWeight = Font.Bold ? FW_BOLD : FW_NORMAL;
        log.lfCharSet = DEFAULT_CHARSET;
        log.lfQuality = DEFAULT_QUALITY;
        lstrcpynA(log.lfFaceName, face.c_str(), LF_FACESIZE);
        font = CreateFontIndirectA(&log);
    }
    return font;
}

HBRUSH TPainter::Brush(COLORREF Colour) {
    auto& brush = fBrushes[Colour];
    if (!brush) brush = CreateSolidBrush(Colour);
    return brush;
}

// uxtheme.dll is looked up at run time, so the program imports it only where it exists.
void TPainter::ClassicLook(HWND Window) {
    if (!fUxTheme) fUxTheme = LoadLibraryA("uxtheme.dll");
    if (!fUxTheme) return;
    using TSetWindowTheme = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    const auto setTheme = reinterpret_cast<TSetWindowTheme>(
        reinterpret_cast<void (*)()>(GetProcAddress(fUxTheme, "SetWindowTheme")));
    if (setTheme) setTheme(Window, L"", L"");
}

COLORREF Rgb(TColor Color) { return RGB(RedOf(Color), GreenOf(Color), BlueOf(Color)); }

// A see-through control without a colour of its own takes its parent's background, and so on
// upwards: a label on a red panel gets red.
COLORREF Background(const TWin32Core& Core, const TControl& Control) {
    const TColor colour = Control.Color();
    if (colour == clBtnFace) return GetSysColor(COLOR_BTNFACE);
    if (!IsPlatformColor(colour)) return Rgb(colour);
    const TBackdrop backdrop = Core.PeerOf(Control).Backdrop();
    if (backdrop == TBackdrop::Field) return GetSysColor(COLOR_WINDOW);
    if (Control.Parent() && backdrop == TBackdrop::SeeThrough) return Background(Core, *Control.Parent());
    return GetSysColor(COLOR_BTNFACE);
}

COLORREF TextColour(const TWin32Core& Core, const TControl& Control) {
    if (!Control.Enabled()) return GetSysColor(COLOR_GRAYTEXT);
    if (!IsPlatformColor(Control.FontColor())) return Rgb(Control.FontColor());
    return GetSysColor(Core.PeerOf(Control).Backdrop() == TBackdrop::Field ? COLOR_WINDOWTEXT
                                                                           : COLOR_BTNTEXT);
}

SIZE TextExtent(HWND Window, const TControl& Control) {
    HDC dc = GetDC(Window);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(Window, WM_GETFONT, 0, 0)));
    RECT r{0, 0, 0, 0};
    std::wstring measured = WideText(Control);
    if (measured.empty()) measured = L" ";
    DrawTextW(dc, measured.c_str(), int(measured.size()), &r, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(Window, dc);
    return {r.right - r.left, r.bottom - r.top};
}

void FillBackground(TWin32Core& Core, HWND Window, HDC Dc) {
    const TControl* control = ControlOf(Window);
    RECT r;
    GetClientRect(Window, &r);
    FillRect(Dc, &r, Core.Painter.Brush(control ? Background(Core, *control) : GetSysColor(COLOR_BTNFACE)));
}

void DrawButton(const TWin32Core& Core, const DRAWITEMSTRUCT& Item) {
    const TControl* control = ControlOf(Item.hwndItem);
    if (!control) return;
    RECT r = Item.rcItem;
    UINT state = DFCS_BUTTONPUSH;
    if (Item.itemState & ODS_SELECTED) state |= DFCS_PUSHED;
    if (Item.itemState & ODS_DISABLED) state |= DFCS_INACTIVE;
    DrawFrameControl(Item.hDC, &r, DFC_BUTTON, state);
    // The caption moves one pixel right and down with the pressed button. The focus rectangle
    // below starts from the item's own rectangle and stays put.
    if (Item.itemState & ODS_SELECTED) OffsetRect(&r, 1, 1);
    DrawCentredText(Core, Item.hwndItem, Item.hDC, r, *control);
    if (Item.itemState & ODS_FOCUS) {
        RECT focus = Item.rcItem;
        InflateRect(&focus, -4, -4);
        DrawFocusRect(Item.hDC, &focus);
    }
}

void DrawCentredText(const TWin32Core& Core, HWND Window, HDC Dc, RECT R, const TControl& Control) {
    SetBkMode(Dc, TRANSPARENT);
    SetTextColor(Dc, TextColour(Core, Control));
    HGDIOBJ old = SelectObject(Dc, reinterpret_cast<HFONT>(SendMessageA(Window, WM_GETFONT, 0, 0)));
    const std::wstring text = WideText(Control);
    DrawTextW(Dc, text.c_str(), int(text.size()), &R, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(Dc, old);
}

}  // namespace ui::win32
