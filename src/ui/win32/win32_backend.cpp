#include "ui/win32/win32_backend.h"

#include "ui/win32/win32_internal.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "base/secret.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/screen_fit.h"

namespace ui::win32 {

namespace {

constexpr const char* FormClass = "QmxForm";
constexpr const char* PanelClass = "QmxPanel";
constexpr const char* ImageClass = "QmxImage";
constexpr const char* BevelClass = "QmxBevel";
constexpr const char* ControlProp = "QmxControl";
constexpr UINT_PTR ForwardSubclass = 1;

TWin32Backend* gBackend = nullptr;

HWND Hwnd(const TControl& Control) { return static_cast<HWND>(Control.Native()); }

bool IsButton(TControlKind Kind) {
    return Kind == TControlKind::Button || Kind == TControlKind::BitBtn || Kind == TControlKind::SpeedButton;
}

bool IsContainer(TControlKind Kind) {
    return Kind == TControlKind::Form || Kind == TControlKind::GroupBox || Kind == TControlKind::Panel;
}

bool AutoSized(const TControl& Control) {
    if (Control.Kind() == TControlKind::Label) return static_cast<const TLabel&>(Control).AutoSize();
    if (Control.Kind() == TControlKind::CheckBox || Control.Kind() == TControlKind::RadioButton)
        return static_cast<const TButtonControl&>(Control).AutoSize();
    return false;
}

COLORREF Rgb(TColor Color) { return RGB(RedOf(Color), GreenOf(Color), BlueOf(Color)); }

// Runs a report of the back end; nothing may unwind through Windows' own frames. An exception that
// gets here (a handler nested in a modal box's loop leaves it to its caller, and the caller here is
// Windows) is shown in an error box, as the layer shows one leaving a handler.
template <class F>
void Report(F&& Action) {
    std::string failure;
    try {
        Action();
    } catch (const std::exception& e) {
        failure = *e.what() ? e.what() : "Unknown error";
    } catch (...) {
        failure = "Unknown error";
    }
    if (failure.empty() || !gBackend || !gBackend->Application()) return;
    try {
        gBackend->Application()->ShowError(nullptr, failure);
    } catch (...) {
    }
}

}  // namespace

TControl* ControlOf(HWND Window) { return Window ? static_cast<TControl*>(GetPropA(Window, ControlProp)) : nullptr; }

bool gSystemBoxOpen = false;

struct TWin32Backend::TState {
    int ScreenDpi = 96;
    int Dpi = 96;  // what the layout is drawn at: the screen's, or less where a form would not fit
    // Set while an Update is applied: the native controls' own notifications are not reports then.
    int Updating = 0;
    int Loops = 0;
    std::map<COLORREF, HBRUSH> Brushes;
    std::map<std::tuple<std::string, int, bool>, HFONT> Fonts;
    std::map<std::string, bool> Installed;
    std::map<HWND, HWND> SavedFocus;    // form -> the child that had the focus when it was left
    std::map<HWND, HWND> PendingFocus;  // hidden form -> the child to focus once it is shown
    std::vector<HWND> ShownOnce;
    std::vector<HWND> Activations;  // forms in the order they were last active, the latest at the back
    HMODULE UxTheme = nullptr;

    HBRUSH Brush(COLORREF Colour) {
        auto& brush = Brushes[Colour];
        if (!brush) brush = CreateSolidBrush(Colour);
        return brush;
    }
};

namespace {

class TUpdating {
public:
    explicit TUpdating(int& Count) : fCount(Count) { ++fCount; }
    ~TUpdating() { --fCount; }
    TUpdating(const TUpdating&) = delete;
    TUpdating& operator=(const TUpdating&) = delete;

private:
    int& fCount;
};

TWin32Backend::TState* gState = nullptr;

TWin32Backend::TState& State() { return *gState; }

// ---- fonts and colours

int CALLBACK FontFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM Found) {
    *reinterpret_cast<bool*>(Found) = true;
    return 0;
}

bool FontInstalled(const std::string& Name) {
    auto& state = State();
    if (const auto at = state.Installed.find(Name); at != state.Installed.end()) return at->second;
    LOGFONTA wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(wanted.lfFaceName, Name.c_str(), LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExA(screen, &wanted, FontFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return state.Installed[Name] = found;
}

// The platform's dialog font at 8 points unless Font names others; sizes scaled to the screen's DPI.
HFONT FontFor(const TFont& Font) {
    auto& state = State();
    std::string face = "MS Shell Dlg 2";
    for (const std::string& name : Font.Names)
        if (FontInstalled(name)) {
            face = name;
            break;
        }
    const int height = Font.Pixels > 0   ? -MulDiv(Font.Pixels, state.Dpi, 96)
                       : Font.Points > 0 ? -MulDiv(Font.Points, state.Dpi, 72)
                                         : -MulDiv(8, state.Dpi, 72);
    HFONT& font = state.Fonts[{face, height, Font.Bold}];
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

COLORREF Background(const TControl& Control) {
    const TColor colour = Control.Color();
    if (colour == clBtnFace) return GetSysColor(COLOR_BTNFACE);
    if (!IsPlatformColor(colour)) return Rgb(colour);
    const TControlKind kind = Control.Kind();
    if (kind == TControlKind::Edit || kind == TControlKind::Memo) return GetSysColor(COLOR_WINDOW);
    // See-through: the parent's background.
    if (Control.Parent() && kind != TControlKind::Form && kind != TControlKind::Panel) return Background(*Control.Parent());
    return GetSysColor(COLOR_BTNFACE);
}

COLORREF TextColour(const TControl& Control) {
    if (!Control.Enabled()) return GetSysColor(COLOR_GRAYTEXT);
    if (!IsPlatformColor(Control.FontColor())) return Rgb(Control.FontColor());
    const TControlKind kind = Control.Kind();
    return GetSysColor(kind == TControlKind::Edit || kind == TControlKind::Memo ? COLOR_WINDOWTEXT : COLOR_BTNTEXT);
}

// Check boxes, radio buttons and group boxes with a text colour of their own are drawn without the
// visual style, which would ignore it. uxtheme.dll is looked up at run time, so the program imports it
// only where it exists.
void ClassicLook(HWND Window) {
    auto& state = State();
    if (!state.UxTheme) state.UxTheme = LoadLibraryA("uxtheme.dll");
    if (!state.UxTheme) return;
    using TSetWindowTheme = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    const auto setTheme = reinterpret_cast<TSetWindowTheme>(
        reinterpret_cast<void (*)()>(GetProcAddress(state.UxTheme, "SetWindowTheme")));
    if (setTheme) setTheme(Window, L"", L"");
}

SIZE TextExtent(HWND Window, const std::string& Text) {
    HDC dc = GetDC(Window);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(Window, WM_GETFONT, 0, 0)));
    RECT r{0, 0, 0, 0};
    const std::string measured = Text.empty() ? std::string(" ") : Text;
    DrawTextA(dc, measured.c_str(), int(measured.size()), &r, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(Window, dc);
    return {r.right - r.left, r.bottom - r.top};
}

// ---- places and sizes

DWORD FormStyle(const TForm& Form) {
    return Form.BorderStyle() == TBorderStyle::Single ? WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX
                                                      : WS_OVERLAPPEDWINDOW;
}

RECT FrameOf(DWORD Style) {
    RECT r{0, 0, 0, 0};
    AdjustWindowRectEx(&r, Style, FALSE, WS_EX_CONTROLPARENT);
    return r;
}

void Rescale(TControl& Control);
void ClipLabel(const TControl& Label);

// Lowers the scale of every form when Form's window drawn at the screen's DPI would not fit the work
// area of its screen.
void FitToScreen(TForm& Form, const RECT& Frame) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromWindow(Hwnd(Form), MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
    const RECT& work = monitor.rcWork;
    auto& state = State();
    const int dpi = FittingDpi(state.ScreenDpi, Form.ClientWidth(), Form.ClientHeight(), Frame.right - Frame.left,
                               Frame.bottom - Frame.top, work.right - work.left, work.bottom - work.top);
    if (dpi >= state.Dpi) return;
    state.Dpi = dpi;
    if (TApplication* application = gBackend->Application())
        for (TForm* form : application->Forms())
            if (form != &Form) Rescale(*form);
    for (const auto& child : Form.Controls()) Rescale(*child);
}

void PlaceForm(TForm& Form) {
    HWND window = Hwnd(Form);
    const DWORD style = FormStyle(Form);
    const DWORD old = DWORD(GetWindowLongPtrA(window, GWL_STYLE));
    const bool restyled = (old & ~WS_VISIBLE & ~WS_CLIPCHILDREN) != style;
    if (restyled) SetWindowLongPtrA(window, GWL_STYLE, LONG_PTR(style | WS_CLIPCHILDREN | (old & WS_VISIBLE)));
    const RECT frame = FrameOf(style);
    FitToScreen(Form, frame);
    const int width = gBackend->Scaled(Form.ClientWidth()) + frame.right - frame.left;
    const int height = gBackend->Scaled(Form.ClientHeight()) + frame.bottom - frame.top;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE;
    int left = 0, top = 0;
    const auto& shown = State().ShownOnce;
    if (std::find(shown.begin(), shown.end(), window) == shown.end() && Form.Position() == TPosition::Default &&
        (Form.Left() != 0 || Form.Top() != 0)) {
        flags &= ~UINT(SWP_NOMOVE);
        left = gBackend->Scaled(Form.Left());
        top = gBackend->Scaled(Form.Top());
    }
    if (restyled) flags |= SWP_FRAMECHANGED;
    SetWindowPos(window, nullptr, left, top, width, height, flags);
}

void PlaceControl(TControl& Control) {
    HWND window = Hwnd(Control);
    const TControlKind kind = Control.Kind();
    int width = gBackend->Scaled(Control.Width());
    int height = gBackend->Scaled(Control.Height());
    if (AutoSized(Control)) {
        const SIZE text = TextExtent(window, Control.Text());
        if (kind == TControlKind::Label) {
            width = std::max(width, int(text.cx));
            height = text.cy;
        } else {
            // the box, a gap, the caption and room for the focus rectangle
            width = std::max(width, int(GetSystemMetrics(SM_CXMENUCHECK) + gBackend->Scaled(6) + text.cx));
            height = std::max(int(text.cy) + gBackend->Scaled(2), int(GetSystemMetrics(SM_CYMENUCHECK)));
        }
    }
    if (kind == TControlKind::ComboBox) height += gBackend->Scaled(160);  // the dropped-down list
    if (kind == TControlKind::StatusBar) {
        SendMessageA(window, WM_SIZE, 0, 0);  // a status bar places itself at its parent's foot
        return;
    }
    SetWindowPos(window, nullptr, gBackend->Scaled(Control.Left()), gBackend->Scaled(Control.Top()), width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ClipLabel(Control.LabelledBy() ? *Control.LabelledBy() : Control);
}

void ApplyFont(TControl& Control) {
    HWND window = Hwnd(Control);
    if (!window) return;
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(Control.Font())), TRUE);
    if (AutoSized(Control)) PlaceControl(Control);
    if (Control.Kind() == TControlKind::ComboBox) PlaceControl(Control);
    // Children without a font of their own follow.
    if (IsContainer(Control.Kind()))
        for (const auto& child : static_cast<TWinControl&>(Control).Controls())
            if (child->ParentFont()) ApplyFont(*child);
}

// Draws Control and what it holds at the back end's new scale: fonts, places and sizes.
void Rescale(TControl& Control) {
    SendMessageA(Hwnd(Control), WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(Control.Font())), TRUE);
    if (Control.Kind() == TControlKind::Form)
        PlaceForm(static_cast<TForm&>(Control));
    else
        PlaceControl(Control);
    if (IsContainer(Control.Kind()))
        for (const auto& child : static_cast<TWinControl&>(Control).Controls()) Rescale(*child);
}

// A label that reaches under the control it names, and stands over it for the z-order below, leaves
// the control's place out of its window, so it covers none of it.
void ClipLabel(const TControl& Label) {
    if (Label.Kind() != TControlKind::Label) return;
    const auto& labelled = static_cast<const TLabel&>(Label).Labelled();
    HWND tag = Hwnd(Label);
    if (labelled.empty() || !tag || !Hwnd(*labelled.front())) return;
    RECT own, named, both;
    GetWindowRect(tag, &own);
    GetWindowRect(Hwnd(*labelled.front()), &named);
    if (!IntersectRect(&both, &own, &named)) {
        SetWindowRgn(tag, nullptr, TRUE);
        return;
    }
    HRGN region = CreateRectRgn(0, 0, own.right - own.left, own.bottom - own.top);
    HRGN cut = CreateRectRgn(both.left - own.left, both.top - own.top, both.right - own.left, both.bottom - own.top);
    CombineRgn(region, region, cut, RGN_DIFF);
    DeleteObject(cut);
    SetWindowRgn(tag, region, TRUE);  // the window owns the region from here on
}

// A label stands right before the first control it names in the z-order: Windows' accessibility layer
// names an edit without text of its own by the static control before it. The control moves to just
// under its label, which was made before it, so whatever lay over the label still does.
void PlaceLabelBefore(TControl& Control) {
    TLabel* label = Control.LabelledBy();
    if (!label || label->Labelled().front() != &Control) return;
    HWND named = Hwnd(Control), tag = Hwnd(*label);
    if (!named || !tag || GetParent(named) != GetParent(tag)) return;
    if (GetWindow(named, GW_HWNDPREV) != tag)
        SetWindowPos(named, tag, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ClipLabel(*label);
}

// ---- messages of the containers: the children's notifications and colours

// The brush and colours of a child's background (WM_CTLCOLOR*).
LRESULT ChildColours(HDC Dc, HWND Child) {
    const TControl* control = ControlOf(Child);
    if (!control) return 0;
    const COLORREF back = Background(*control);
    SetTextColor(Dc, TextColour(*control));
    SetBkColor(Dc, back);
    SetBkMode(Dc, OPAQUE);
    return reinterpret_cast<LRESULT>(State().Brush(back));
}

void ChildCommand(HWND Child, WORD Code) {
    TControl* control = ControlOf(Child);
    if (!control || State().Updating) return;
    const TControlKind kind = control->Kind();
    Report([&] {
        if ((kind == TControlKind::Edit || kind == TControlKind::Memo) && Code == EN_CHANGE) {
            const int length = GetWindowTextLengthA(Child);
            std::string text(std::size_t(length) + 1, '\0');
            text.resize(std::size_t(GetWindowTextA(Child, text.data(), length + 1)));
            control->UserChangedText(text);
        } else if (IsButton(kind) && Code == BN_CLICKED) {
            static_cast<TButton*>(control)->UserClicked();
        } else if ((kind == TControlKind::CheckBox || kind == TControlKind::RadioButton) && Code == BN_CLICKED) {
            static_cast<TButtonControl*>(control)->UserClicked();
        } else if (kind == TControlKind::ComboBox && Code == CBN_SELCHANGE) {
            static_cast<TComboBox*>(control)->UserSelected(int(SendMessageA(Child, CB_GETCURSEL, 0, 0)));
        }
    });
}

// A push button with a text colour of its own: drawn by us, as the platform draws button text in one
// colour only.
void DrawButton(const DRAWITEMSTRUCT& Item) {
    const TControl* control = ControlOf(Item.hwndItem);
    if (!control) return;
    RECT r = Item.rcItem;
    UINT state = DFCS_BUTTONPUSH;
    if (Item.itemState & ODS_SELECTED) state |= DFCS_PUSHED;
    if (Item.itemState & ODS_DISABLED) state |= DFCS_INACTIVE;
    DrawFrameControl(Item.hDC, &r, DFC_BUTTON, state);
    SetBkMode(Item.hDC, TRANSPARENT);
    SetTextColor(Item.hDC, TextColour(*control));
    HGDIOBJ old = SelectObject(Item.hDC, reinterpret_cast<HFONT>(SendMessageA(Item.hwndItem, WM_GETFONT, 0, 0)));
    if (Item.itemState & ODS_SELECTED) OffsetRect(&r, 1, 1);
    DrawTextA(Item.hDC, control->Text().c_str(), int(control->Text().size()), &r,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(Item.hDC, old);
    if (Item.itemState & ODS_FOCUS) {
        RECT focus = Item.rcItem;
        InflateRect(&focus, -4, -4);
        DrawFocusRect(Item.hDC, &focus);
    }
}

// What every container does with its children's messages; true when Message was handled.
bool ContainerMessage(HWND, UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) {
    switch (Message) {
        case WM_COMMAND:
            if (LParam) ChildCommand(reinterpret_cast<HWND>(LParam), HIWORD(WParam));
            Result = 0;
            return true;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
            if (ControlOf(reinterpret_cast<HWND>(LParam))) {
                Result = ChildColours(reinterpret_cast<HDC>(WParam), reinterpret_cast<HWND>(LParam));
                return true;
            }
            return false;
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(LParam);
            if (item.CtlType != ODT_BUTTON) return false;
            DrawButton(item);
            Result = TRUE;
            return true;
        }
        default: return false;
    }
}

void FillBackground(HWND Window, HDC Dc) {
    const TControl* control = ControlOf(Window);
    RECT r;
    GetClientRect(Window, &r);
    FillRect(Dc, &r, State().Brush(control ? Background(*control) : GetSysColor(COLOR_BTNFACE)));
}

void FormActivated(HWND Window, TForm& Form) {
    auto& state = State();
    HWND focus = nullptr;
    if (const auto pending = state.PendingFocus.find(Window); pending != state.PendingFocus.end()) {
        focus = pending->second;
        state.PendingFocus.erase(pending);
    } else if (const auto saved = state.SavedFocus.find(Window); saved != state.SavedFocus.end()) {
        focus = saved->second;
    }
    if (!focus || !IsWindow(focus) || !IsWindowEnabled(focus) || !IsWindowVisible(focus))
        focus = GetNextDlgTabItem(Window, nullptr, FALSE);
    if (focus) ::SetFocus(focus);
    std::erase(state.Activations, Window);
    state.Activations.push_back(Window);
    Report([&] { Form.Activated(); });
    // The other forms learn that they were left for a window of the program (their deactivation came first).
    if (TApplication* application = gBackend->Application())
        Report([&] { application->WindowFocused(TWindowKind::Form, &Form); });
}

void FormDeactivated(HWND Window, TForm& Form, HWND Next) {
    HWND focus = GetFocus();
    if (focus && IsChild(Window, focus)) State().SavedFocus[Window] = focus;
    Report([&] { Form.Deactivated(); });
    // Another window of this program: a form reports itself; a box or dialog is reported here.
    if (!Next || GetWindowThreadProcessId(Next, nullptr) != GetCurrentThreadId()) return;
    const TControl* other = ControlOf(Next);
    if (other && other->Kind() == TControlKind::Form) return;
    if (TApplication* application = gBackend->Application())
        Report([&] { application->WindowFocused(gSystemBoxOpen ? TWindowKind::SystemBox : TWindowKind::ProgramBox); });
}

LRESULT CALLBACK FormProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    LRESULT result = 0;
    if (ContainerMessage(Window, Message, WParam, LParam, result)) return result;
    auto* form = static_cast<TForm*>(ControlOf(Window));
    switch (Message) {
        case WM_ACTIVATE:
            if (!form) break;
            if (LOWORD(WParam) == WA_INACTIVE)
                FormDeactivated(Window, *form, reinterpret_cast<HWND>(LParam));
            else if (!HIWORD(WParam))
                FormActivated(Window, *form);
            return 0;
        case WM_CLOSE:
            // The layer decides; a form that may close is hidden by it, never destroyed here.
            if (form) Report([&] { form->UserClose(); });
            return 0;
        case WM_ERASEBKGND: FillBackground(Window, reinterpret_cast<HDC>(WParam)); return 1;
        case WM_SIZE:
            for (HWND child = GetWindow(Window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                const TControl* control = ControlOf(child);
                if (control && control->Kind() == TControlKind::StatusBar) SendMessageA(child, WM_SIZE, 0, 0);
            }
            return 0;
        default: break;
    }
    return DefWindowProcA(Window, Message, WParam, LParam);
}

LRESULT CALLBACK PanelProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    LRESULT result = 0;
    if (ContainerMessage(Window, Message, WParam, LParam, result)) return result;
    const TControl* control = ControlOf(Window);
    switch (Message) {
        case WM_ERASEBKGND: FillBackground(Window, reinterpret_cast<HDC>(WParam)); return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(Window, &paint);
            RECT r;
            GetClientRect(Window, &r);
            const TControlKind kind = control ? control->Kind() : TControlKind::Panel;
            if (kind == TControlKind::Image)
                FillBackground(Window, dc);
            else
                DrawEdge(dc, &r, kind == TControlKind::Bevel ? EDGE_ETCHED : BDR_RAISEDINNER, BF_RECT);
            if (control && !control->Text().empty()) {
                SetBkMode(dc, TRANSPARENT);
                SetTextColor(dc, TextColour(*control));
                HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(Window, WM_GETFONT, 0, 0)));
                DrawTextA(dc, control->Text().c_str(), int(control->Text().size()), &r,
                          DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                SelectObject(dc, old);
            }
            EndPaint(Window, &paint);
            return 0;
        }
        case WM_SETFONT:
            SetPropA(Window, "QmxFont", reinterpret_cast<HANDLE>(WParam));
            if (LParam) InvalidateRect(Window, nullptr, TRUE);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(GetPropA(Window, "QmxFont"));
        case WM_NCHITTEST:
            // A picture or a frame lets clicks through to what lies under it, as a drawing does.
            if (control && (control->Kind() == TControlKind::Image || control->Kind() == TControlKind::Bevel))
                return HTTRANSPARENT;
            break;
        default: break;
    }
    return DefWindowProcA(Window, Message, WParam, LParam);
}

// Group boxes are the platform's buttons: their children's messages are forwarded to the same handling.
// They leave their inside unpainted: it gets the parent's background here.
LRESULT CALLBACK ForwardProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam, UINT_PTR, DWORD_PTR) {
    LRESULT result = 0;
    if (ContainerMessage(Window, Message, WParam, LParam, result)) return result;
    if (Message == WM_ERASEBKGND) {
        FillBackground(Window, reinterpret_cast<HDC>(WParam));
        return 1;
    }
    return DefSubclassProc(Window, Message, WParam, LParam);
}

void RegisterClasses() {
    WNDCLASSEXA form{};
    form.cbSize = sizeof form;
    form.style = CS_DBLCLKS;
    form.lpfnWndProc = FormProc;
    form.hInstance = GetModuleHandleA(nullptr);
    form.hIcon = LoadIconA(form.hInstance, MAKEINTRESOURCEA(1));
    if (!form.hIcon) form.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    form.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    form.lpszClassName = FormClass;
    RegisterClassExA(&form);

    WNDCLASSEXA panel = form;
    panel.style = CS_HREDRAW | CS_VREDRAW;
    panel.lpfnWndProc = PanelProc;
    panel.hIcon = nullptr;
    panel.lpszClassName = PanelClass;
    RegisterClassExA(&panel);
    panel.lpszClassName = ImageClass;
    RegisterClassExA(&panel);
    panel.lpszClassName = BevelClass;
    RegisterClassExA(&panel);
}

HWND MakeWindow(TControl& Control, HWND Parent) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    const auto child = [&](const char* Class, DWORD Style, DWORD ExStyle = 0) {
        // A control made later lies over the ones made before it (Windows would put it under them), and
        // siblings do not paint over each other.
        HWND window = CreateWindowExA(ExStyle, Class, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | Style, 0, 0, 0, 0,
                                      Parent, nullptr, instance, nullptr);
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return window;
    };
    switch (Control.Kind()) {
        case TControlKind::Form: {
            const DWORD style = FormStyle(static_cast<TForm&>(Control)) | WS_CLIPCHILDREN;
            return CreateWindowExA(WS_EX_CONTROLPARENT, FormClass, "", style, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                                   nullptr, nullptr, instance, nullptr);
        }
        case TControlKind::Label: return child(WC_STATICA, SS_LEFT | SS_NOPREFIX);
        case TControlKind::Edit: return child(WC_EDITA, WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE);
        case TControlKind::Memo:
            return child(WC_EDITA, WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                         WS_EX_CLIENTEDGE);
        case TControlKind::Button:
        case TControlKind::BitBtn: return child(WC_BUTTONA, WS_TABSTOP | BS_PUSHBUTTON);
        case TControlKind::SpeedButton: return child(WC_BUTTONA, BS_PUSHBUTTON | BS_FLAT);
        // The layer checks and unchecks: the platform's own toggling stays off.
        case TControlKind::CheckBox: return child(WC_BUTTONA, WS_TABSTOP | BS_CHECKBOX);
        case TControlKind::RadioButton: return child(WC_BUTTONA, WS_TABSTOP | BS_RADIOBUTTON);
        case TControlKind::GroupBox: {
            HWND box = child(WC_BUTTONA, BS_GROUPBOX, WS_EX_CONTROLPARENT);
            SetWindowSubclass(box, ForwardProc, ForwardSubclass, 0);
            return box;
        }
        case TControlKind::Panel: return child(PanelClass, 0, WS_EX_CONTROLPARENT);
        // Drawn by us: a frame over the parent's background, under the controls made after it.
        case TControlKind::Bevel: return child(BevelClass, 0);
        case TControlKind::ComboBox: return child(WC_COMBOBOXA, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST);
        case TControlKind::StatusBar: return child(STATUSCLASSNAMEA, CCS_BOTTOM);
        case TControlKind::Image: return child(ImageClass, 0);
    }
    return nullptr;
}

// Memos take their wrapping at creation: a change makes the window anew.
void ApplyAll(TControl& Control);

void RemakeMemo(TMemo& Memo) {
    HWND old = Hwnd(Memo);
    HWND parent = GetParent(old);
    DWORD style = DWORD(GetWindowLongPtrA(old, GWL_STYLE));
    style = Memo.WordWrap() ? style & ~DWORD(WS_HSCROLL | ES_AUTOHSCROLL) : style | WS_HSCROLL | ES_AUTOHSCROLL;
    HWND memo = CreateWindowExA(WS_EX_CLIENTEDGE, WC_EDITA, "", style, 0, 0, 0, 0, parent, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    SetWindowPos(memo, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RemovePropA(old, ControlProp);
    DestroyWindow(old);
    SetPropA(memo, ControlProp, &Memo);
    Memo.SetNative(memo);
    ApplyAll(Memo);
}

void UpdateText(TControl& Control) {
    HWND window = Hwnd(Control);
    const TControlKind kind = Control.Kind();
    switch (kind) {
        case TControlKind::Edit: {
            auto& edit = static_cast<TEdit&>(Control);
            SendMessageA(window, EM_SETPASSWORDCHAR, edit.Masked() ? WPARAM(0x95) : 0, 0);  // 0x95: a bullet
            InvalidateRect(window, nullptr, TRUE);
            [[fallthrough]];
        }
        case TControlKind::Memo: {
            const int length = GetWindowTextLengthA(window);
            qmx::Secret shown(std::size_t(length) + 1);  // a secret edit's text, maybe
            shown.resize(std::size_t(GetWindowTextA(window, shown.data(), length + 1)));
            if (shown != Control.Text()) SetWindowTextA(window, Control.Text().c_str());
            // No undo of a text set from code (a secret's old text included).
            SendMessageA(window, EM_EMPTYUNDOBUFFER, 0, 0);
            break;
        }
        case TControlKind::StatusBar:
            SendMessageA(window, SB_SIMPLE, TRUE, 0);
            SendMessageA(window, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(Control.Text().c_str()));
            break;
        case TControlKind::ComboBox: break;
        default:
            SetWindowTextA(window, Control.Text().c_str());
            if (kind == TControlKind::Panel || kind == TControlKind::Image || kind == TControlKind::Label)
                InvalidateRect(window, nullptr, TRUE);
            break;
    }
    if (AutoSized(Control)) PlaceControl(Control);
}

void UpdateItems(TComboBox& Combo) {
    HWND window = Hwnd(Combo);
    SendMessageA(window, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < Combo.Count(); ++i)
        SendMessageA(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Combo.Item(i).c_str()));
    SendMessageA(window, CB_SETCURSEL, WPARAM(Combo.ItemIndex()), 0);
}

void ActivateFormBefore(HWND Window) {
    const auto& order = State().Activations;
    for (auto at = order.rbegin(); at != order.rend(); ++at)
        if (*at != Window && IsWindowVisible(*at) && IsWindowEnabled(*at)) {
            SetForegroundWindow(*at);
            SetActiveWindow(*at);
            return;
        }
}

void UpdateVisible(TControl& Control) {
    HWND window = Hwnd(Control);
    if (Control.Kind() != TControlKind::Form) {
        ShowWindow(window, Control.Visible() ? SW_SHOWNA : SW_HIDE);
        return;
    }
    auto& form = static_cast<TForm&>(Control);
    if (!form.Visible()) {
        // The activation goes back to the form active before it: left to the system, it would go to the
        // next window in the z-order, which may be another program's, or to none.
        const bool wasActive = GetActiveWindow() == window;
        ShowWindow(window, SW_HIDE);
        if (wasActive) ActivateFormBefore(window);
        return;
    }
    auto& shown = State().ShownOnce;
    if (std::find(shown.begin(), shown.end(), window) == shown.end()) {
        shown.push_back(window);
        if (form.Position() == TPosition::ScreenCenter) {
            RECT work, outer;
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
            GetWindowRect(window, &outer);
            const int width = outer.right - outer.left, height = outer.bottom - outer.top;
            SetWindowPos(window, nullptr, work.left + (work.right - work.left - width) / 2,
                         work.top + (work.bottom - work.top - height) / 2, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
}

void UpdateReadOnly(TControl& Control) {
    HWND window = Hwnd(Control);
    if (Control.Kind() == TControlKind::Edit) {
        SendMessageA(window, EM_SETREADONLY, static_cast<TEdit&>(Control).ReadOnly(), 0);
        return;
    }
    if (Control.Kind() != TControlKind::Memo) return;
    auto& memo = static_cast<TMemo&>(Control);
    const bool wraps = !(GetWindowLongPtrA(window, GWL_STYLE) & ES_AUTOHSCROLL);
    if (wraps != memo.WordWrap()) {
        RemakeMemo(memo);
        return;
    }
    SendMessageA(window, EM_SETREADONLY, memo.ReadOnly(), 0);
    // With the bar wanted always, it shows even while there is nothing to scroll.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_DISABLENOSCROLL;
    if (memo.VerticalScrollBar()) SetScrollInfo(window, SB_VERT, &info, TRUE);
}

void UpdateColours(TControl& Control) {
    HWND window = Hwnd(Control);
    const TControlKind kind = Control.Kind();
    const bool ownText = !IsPlatformColor(Control.FontColor());
    if (ownText && (kind == TControlKind::CheckBox || kind == TControlKind::RadioButton || kind == TControlKind::GroupBox))
        ClassicLook(window);
    if (ownText && (kind == TControlKind::Button || kind == TControlKind::BitBtn)) {
        const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
        SetWindowLongPtrA(window, GWL_STYLE, (style & ~LONG_PTR(BS_TYPEMASK)) | BS_OWNERDRAW);
    }
    InvalidateRect(window, nullptr, TRUE);
}

void ApplyAll(TControl& Control) {
    ApplyFont(Control);
    for (TProperty property : {TProperty::ReadOnly, TProperty::Text, TProperty::Bounds, TProperty::Enabled,
                               TProperty::Color, TProperty::Checked, TProperty::Visible})
        gBackend->Update(Control, property);
}

}  // namespace

// ---- TWin32Backend

void InitProcess() {
    SetProcessDPIAware();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
}

TWin32Backend::TWin32Backend(int ScreenDpi) : fState(new TState) {
    gBackend = this;
    gState = fState;
    if (ScreenDpi <= 0) {
        HDC screen = GetDC(nullptr);
        ScreenDpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    fState->ScreenDpi = fState->Dpi = ScreenDpi;
    RegisterClasses();
}

TWin32Backend::~TWin32Backend() {
    for (auto& [colour, brush] : fState->Brushes) DeleteObject(brush);
    for (auto& [key, font] : fState->Fonts) DeleteObject(font);
    if (fState->UxTheme) FreeLibrary(fState->UxTheme);
    delete fState;
    gState = nullptr;
    gBackend = nullptr;
}

int TWin32Backend::Scaled(int Length) const { return MulDiv(Length, fState->Dpi, 96); }

int TWin32Backend::Unscaled(int Length) const { return MulDiv(Length, 96, fState->Dpi); }

void TWin32Backend::Create(TControl& Control) {
    HWND parent = Control.Parent() ? Hwnd(*Control.Parent()) : nullptr;
    HWND window = MakeWindow(Control, parent);
    SetPropA(window, ControlProp, &Control);
    Control.SetNative(window);
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(Control.Font())), FALSE);
    if (Control.Kind() == TControlKind::StatusBar) SendMessageA(window, SB_SIMPLE, TRUE, 0);
}

void TWin32Backend::Destroy(TControl& Control) {
    HWND window = Hwnd(Control);
    if (!window) return;
    if (Control.Kind() == TControlKind::GroupBox) RemoveWindowSubclass(window, ForwardProc, ForwardSubclass);
    RemovePropA(window, ControlProp);
    RemovePropA(window, "QmxFont");
    fState->SavedFocus.erase(window);
    fState->PendingFocus.erase(window);
    std::erase(fState->ShownOnce, window);
    std::erase(fState->Activations, window);
    DestroyWindow(window);
    Control.SetNative(nullptr);
}

void TWin32Backend::Update(TControl& Control, TProperty Property) {
    HWND window = Hwnd(Control);
    if (!window) return;
    TUpdating quiet(fState->Updating);
    switch (Property) {
        case TProperty::Bounds:
            if (Control.Kind() == TControlKind::Form)
                PlaceForm(static_cast<TForm&>(Control));
            else
                PlaceControl(Control);
            break;
        case TProperty::Text: UpdateText(Control); break;
        case TProperty::Visible: UpdateVisible(Control); break;
        case TProperty::Enabled:
            EnableWindow(window, Control.Enabled());
            InvalidateRect(window, nullptr, TRUE);
            break;
        case TProperty::ReadOnly: UpdateReadOnly(Control); break;
        case TProperty::Color:
        case TProperty::FontColor: UpdateColours(Control); break;
        case TProperty::Font: ApplyFont(Control); break;
        case TProperty::Checked:
            if (Control.Kind() == TControlKind::CheckBox || Control.Kind() == TControlKind::RadioButton)
                SendMessageA(window, BM_SETCHECK,
                             static_cast<TButtonControl&>(Control).Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case TProperty::Items: UpdateItems(static_cast<TComboBox&>(Control)); break;
        case TProperty::ItemIndex:
            SendMessageA(window, CB_SETCURSEL, WPARAM(static_cast<TComboBox&>(Control).ItemIndex()), 0);
            break;
        case TProperty::Order:
            SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            PlaceLabelBefore(Control);
            break;
        case TProperty::Label: PlaceLabelBefore(Control); break;
    }
}

void TWin32Backend::SetFocus(TControl& Control) {
    HWND window = Hwnd(Control);
    HWND top = GetAncestor(window, GA_ROOT);
    // A hidden form takes the focus when it is shown.
    if (!IsWindowVisible(top)) {
        fState->PendingFocus[top] = window;
        return;
    }
    if (GetActiveWindow() != top) fState->SavedFocus[top] = window;
    ::SetFocus(window);
}

TControl* TWin32Backend::FocusedControl() {
    for (HWND window = GetFocus(); window; window = GetParent(window))
        if (TControl* control = ControlOf(window)) return control;
    return nullptr;
}

void TWin32Backend::SelectAll(TControl& Edit) { SendMessageA(Hwnd(Edit), EM_SETSEL, 0, -1); }

bool TWin32Backend::IsActive(const TForm& Form) { return GetActiveWindow() == Hwnd(Form); }

TRect TWin32Backend::FrameExtent(const TForm& Form) {
    const RECT frame = FrameOf(FormStyle(Form));
    return {0, 0, Unscaled(frame.right - frame.left), Unscaled(frame.bottom - frame.top)};
}

namespace {

// The keys of the layer's navigation (ui/keyboard.h). With no control focused, Windows sends keys as
// WM_SYSKEYDOWN; without Alt they are the same keys.
bool NavigationKey(const MSG& Message, TKey& Key) {
    if (Message.message != WM_KEYDOWN && Message.message != WM_SYSKEYDOWN) return false;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0 || (Message.lParam & (LPARAM(1) << 29))) return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (Message.wParam) {
        case VK_TAB: Key = shift ? TKey::BackTab : TKey::Tab; return true;
        case VK_UP: Key = TKey::Up; break;
        case VK_DOWN: Key = TKey::Down; break;
        case VK_LEFT: Key = TKey::Left; break;
        case VK_RIGHT: Key = TKey::Right; break;
        case VK_RETURN: Key = TKey::Enter; break;
        default: return false;
    }
    return !shift;
}

// The layer's keyboard navigation of the form under the message, then the dialog keys Windows handles
// itself (Escape and the like kept from the controls), then the message.
void Dispatch(MSG& Message) {
    HWND top = Message.hwnd ? GetAncestor(Message.hwnd, GA_ROOT) : nullptr;
    TControl* form = ControlOf(top);
    if (form && form->Kind() == TControlKind::Form) {
        TKey key;
        bool used = false;
        if (NavigationKey(Message, key)) Report([&] { used = static_cast<TForm&>(*form).UserPressed(key); });
        if (used) return;
        if (IsDialogMessageA(top, &Message)) return;
    }
    TranslateMessage(&Message);
    DispatchMessageA(&Message);
}

}  // namespace

void TWin32Backend::ProcessMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Left for the event loop that runs around this handler.
            PostQuitMessage(int(message.wParam));
            return;
        }
        Dispatch(message);
    }
}

int TWin32Backend::Run() {
    ++fState->Loops;
    MSG message;
    int exitCode = 0;
    for (;;) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) {
            exitCode = int(message.wParam);
            break;
        }
        if (got == -1) break;
        Dispatch(message);
    }
    --fState->Loops;
    return exitCode;
}

void TWin32Backend::Quit(int ExitCode) {
    if (fState->Loops > 0) PostQuitMessage(ExitCode);
}

void* WindowOf(const TControl& Control) { return Control.Native(); }

}  // namespace ui::win32
