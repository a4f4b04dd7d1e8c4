// The back end object and its core: making, removing and updating the native controls through their
// peers; the parts (painting, placement, focus, the message loop) are in their own files.
#include "ui/win32/win32_backend.h"

#include "ui/win32/win32_internal.h"

#include <commctrl.h>

#include "base/cp1252.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/win32/win32_accessible.h"
#include "ui/win32/win32_containers.h"
#include "ui/win32/win32_peers.h"

namespace ui::win32 {

namespace {

// Holds the TControl pointer of a native window, from Link until Unlink.
constexpr const char* ControlProp = "QmxControl";
constexpr const char* SystemBoxProp = "QmxSystemBox";

// Keeps a counter raised for the length of a scope, also when the scope is left by an exception. A
// count, unlike a flag, stays above zero until the outermost of nested updates has ended.
class TUpdating {
public:
    explicit TUpdating(int& Count) : fCount(Count) { ++fCount; }
    ~TUpdating() { --fCount; }
    TUpdating(const TUpdating&) = delete;
    TUpdating& operator=(const TUpdating&) = delete;

private:
    int& fCount;
};

// Windows reports 96 to a process that is not DPI aware, whatever the real scale, so InitProcess
// has to run before this for a true value.
int SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace

// Null for a null window and for one that was never linked or is unlinked already.
TControl* ControlOf(HWND Window) {
    return Window ? static_cast<TControl*>(GetPropA(Window, ControlProp)) : nullptr;
}

// The property holds a bare pointer, so Unlink must run before Control goes away. A control
// without a parent, such as a form, keeps the platform's own accessible object.
void Link(HWND Window, TControl& Control) {
    SetPropA(Window, ControlProp, &Control);
    if (Control.Parent()) ServeAccessible(Window);
}

// Must run while the window still exists, since the name tag is found through one of its
// properties.
void Unlink(HWND Window) {
    ForgetNameTag(Window);
    StopServingAccessible(Window);
    RemovePropA(Window, ControlProp);
}

void MarkSystemBox(HWND Window) { SetPropA(Window, SystemBoxProp, reinterpret_cast<HANDLE>(1)); }

bool IsSystemBox(HWND Window) { return GetPropA(Window, SystemBoxProp) != nullptr; }

// Converts in two passes, the first to measure. Empty text is taken out beforehand because
// MultiByteToWideChar fails on a length of 0. As the byte count is passed, no terminator is
// counted: the two bytes of "é" give length 1.
std::wstring Wide(const std::string& Utf8) {
    if (Utf8.empty()) return std::wstring();
    const int length = MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), int(Utf8.size()), nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), int(Utf8.size()), wide.data(), length);
    return wide;
}

// Length counts UTF-16 units without the terminator; zero or less gives an empty string. The byte
// count can be larger: "€" is one unit and three bytes.
std::string Utf8Of(const wchar_t* Text, int Length) {
    if (Length <= 0) return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, Text, Length, nullptr, 0, nullptr, nullptr);
    std::string utf8(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text, Length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

std::string WindowTextUtf8(HWND Window) {
    // One more than the text length, as GetWindowTextW also writes a terminator: "abc" needs 4 and
    // returns 3. The returned count is what gets converted, since the length asked for beforehand
    // may be too high.
    std::wstring text(std::size_t(GetWindowTextLengthW(Window)) + 1, L'\0');
    const int length = GetWindowTextW(Window, text.data(), int(text.size()));
    return Utf8Of(text.data(), length);
}

// Goes through UTF-8 and not through the system's ANSI code page, so the result is the same on
// every system.
std::wstring WideFromAnsi(const std::string& Cp1252) { return Wide(qmx::Utf8FromCp1252(Cp1252)); }

// ---- the core

TWin32Core::TWin32Core(const TBackend& Backend, int ScreenDpi)
    : Placement(*this, ScreenDpi), Focus(*this), Loop(*this), fBackend(Backend) {}

TWin32Core::~TWin32Core() = default;

// Does nothing without an application object. An exception from the error box itself is dropped,
// so reporting a failure cannot raise another one in the caller.
void TWin32Core::ShowFailure(const std::string& Failure) {
    if (!Application()) return;
    try {
        Application()->ShowError(nullptr, Failure);
    } catch (...) {
    }
}

// The parent must have been created before, as its window is handed to Make. fPeers owns the peer
// from the move on, which is why the reference is taken first. The font is sent last, without a
// redraw.
void TWin32Core::Create(TControl& Control) {
    HWND parent = Control.Parent() ? Hwnd(*Control.Parent()) : nullptr;
    std::unique_ptr<TPeer> peer = MakePeer(*this, Control);
    TPeer& made = *peer;
    fPeers[&Control] = std::move(peer);
    HWND window = made.Make(parent);
    Link(window, Control);
    Control.SetNative(window);
    SendMessageA(window, WM_SETFONT,
                 reinterpret_cast<WPARAM>(Painter.FontFor(Control.Font(), Placement.Dpi())), FALSE);
}

// The order matters: the peer undoes its part while window and link still exist, then the link
// goes, so messages sent during DestroyWindow no longer find the control. The peer entry is erased
// even if there was no window.
void TWin32Core::Destroy(TControl& Control) {
    HWND window = Hwnd(Control);
    if (window) {
        PeerOf(Control).Unmake();
        Unlink(window);
        RemovePropA(window, "QmxFont");
        Focus.Forget(window);
        Placement.Forget(window);
        DestroyWindow(window);
        Control.SetNative(nullptr);
    }
    fPeers.erase(&Control);
}

// A control without a window is skipped. Updating stays raised throughout, which sets changes made
// by the program apart from those made by the user.
void TWin32Core::Update(TControl& Control, TProperty Property) {
    HWND window = Hwnd(Control);
    if (!window) return;
    TUpdating quiet(Updating);
    TPeer& peer = PeerOf(Control);
    switch (Property) {
        case TProperty::Bounds:
            peer.ShowBounds();
            break;
        case TProperty::Text:
            peer.ShowText();
            // The size of such a control follows its text, so it is measured again after the new
            // text is in place.
            if (Control.AutoSized()) peer.ShowBounds();
            break;
        case TProperty::Visible:
            peer.ShowVisible();
            break;
        case TProperty::Enabled:
            EnableWindow(window, Control.Enabled());
            InvalidateRect(window, nullptr, TRUE);
            break;
        case TProperty::Color:
        case TProperty::FontColor:
            peer.Restyle();
            break;
        case TProperty::Font:
            ApplyFont(Control);
            break;
        case TProperty::Order:
            // Raising the control alone would part it from the label and name tag above it, so
            // both are placed again. The tag comes last because it has to end up directly above
            // the edit.
            SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            Placement.PlaceLabelBefore(Control);
            PlaceNameTag(Control);
            break;
        case TProperty::Label:
            Placement.PlaceLabelBefore(Control);
            PlaceNameTag(Control);
            AccessibleChanged(Control);
            break;
        case TProperty::Accessible:
            PlaceNameTag(Control);
            AccessibleChanged(Control);
            break;
    }
}

void TWin32Core::UpdateOwn(TControl& Control, TOwnProperty Property) {
    if (!Hwnd(Control)) return;
    TUpdating quiet(Updating);
    PeerOf(Control).Show(Property);
}

// Sets the font before the bounds, as an automatic size depends on it, then goes down the tree. A
// child with a font of its own ends the descent: neither it nor the controls inside it are
// touched.
void TWin32Core::ApplyFont(TControl& Control) {
    HWND window = Hwnd(Control);
    if (!window) return;
    SendMessageA(window, WM_SETFONT,
                 reinterpret_cast<WPARAM>(Painter.FontFor(Control.Font(), Placement.Dpi())), TRUE);
    TPeer& peer = PeerOf(Control);
    if (Control.AutoSized()) peer.ShowBounds();
    peer.FontShown();
    // Children without a font of their own follow.
    if (const auto* container = dynamic_cast<const TWinControl*>(&Control))
        for (const auto& child : container->Controls())
            if (child->ParentFont()) ApplyFont(*child);
}

// Sends the whole state of a control to its window. The font comes first because text and
// automatic size are measured with it, and Visible last so that the control appears with its other
// properties in place.
void TWin32Core::ApplyAll(TControl& Control) {
    ApplyFont(Control);
    for (TOwnProperty property : Control.Traits().Properties) UpdateOwn(Control, property);
    for (TProperty property :
         {TProperty::Text, TProperty::Bounds, TProperty::Enabled, TProperty::Color, TProperty::Visible})
        Update(Control, property);
}

// ---- TWin32Backend

void InitProcess() {
    SetProcessDPIAware();
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
}

// A ScreenDpi above zero replaces the system's value; zero or less means to ask the system. The
// window classes are registered here, ahead of the first Create.
TWin32Backend::TWin32Backend(int ScreenDpi)
    : fCore(std::make_unique<TWin32Core>(*this, ScreenDpi > 0 ? ScreenDpi : SystemDpi())) {
    RegisterClasses();
}

TWin32Backend::~TWin32Backend() = default;

int TWin32Backend::Scaled(int Length) const { return fCore->Placement.Scaled(Length); }

int TWin32Backend::Unscaled(int Length) const { return fCore->Placement.Unscaled(Length); }

void TWin32Backend::Create(TControl& Control) { fCore->Create(Control); }

void TWin32Backend::Destroy(TControl& Control) { fCore->Destroy(Control); }

void TWin32Backend::Update(TControl& Control, TProperty Property) { fCore->Update(Control, Property); }

void TWin32Backend::UpdateOwn(TControl& Control, TOwnProperty Property) {
    fCore->UpdateOwn(Control, Property);
}

void TWin32Backend::SetFocus(TControl& Control) { fCore->Focus.SetFocus(Hwnd(Control)); }

// The focus may lie in an inner window that has no control of its own, such as the edit field of a
// combo box, so the search climbs to the nearest linked parent. Null if no window of this thread
// has the focus.
TControl* TWin32Backend::FocusedControl() {
    for (HWND window = GetFocus(); window; window = GetParent(window))
        if (TControl* control = ControlOf(window)) return control;
    return nullptr;
}

// A start of 0 with an end of -1 selects the whole text, whatever its length.
void TWin32Backend::SelectAll(TControl& Edit) { SendMessageA(Hwnd(Edit), EM_SETSEL, 0, -1); }

// GetActiveWindow knows only the windows of the calling thread; a form behind an open modal box
// does not count as active.
bool TWin32Backend::IsActive(const TForm& Form) { return GetActiveWindow() == Hwnd(Form); }

// Gives the frame's total thickness in layout units; Left and Top stay 0. Taking differences also
// works with negative edges: a left of -8 and a right of 8 make 16 pixels before unscaling.
TRect TWin32Backend::FrameExtent(const TForm& Form) {
    const RECT frame = FrameOf(FormStyle(Form));
    return {0, 0, Unscaled(frame.right - frame.left), Unscaled(frame.bottom - frame.top)};
}

// The namespace is spelled out because the plain name would find this method and not the free
// function.
void TWin32Backend::Announce(TForm& Form, const std::string& Text) { win32::Announce(Hwnd(Form), Text); }

void TWin32Backend::ProcessMessages() { fCore->Loop.ProcessMessages(); }

int TWin32Backend::Run() { return fCore->Loop.Run(); }

void TWin32Backend::Quit() { fCore->Loop.Quit(); }

// The handle that Create stored in the control; null again after Destroy.
void* WindowOf(const TControl& Control) { return Control.Native(); }

}  // namespace ui::win32
