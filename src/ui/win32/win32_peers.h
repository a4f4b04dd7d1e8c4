// One peer for each kind of control: the window it is drawn with, what its text and its own properties
// mean, how its background shows, and the notifications that report the user's doings.
#pragma once

#include <memory>

#include "ui/types.h"
#include "ui/win32/win32_internal.h"

namespace ui::win32 {

class TPeer {
public:
    TPeer(TWin32Core& Core, TControl& Control) : fCore(Core), fControl(Control) {}
    virtual ~TPeer() = default;
    TPeer(const TPeer&) = delete;
    TPeer& operator=(const TPeer&) = delete;

    // Makes the window inside Parent (nullptr: a form's window).
    virtual HWND Make(HWND Parent) = 0;
    // Undoes what Make did beyond the window itself, before the window goes.
    virtual void Unmake() {}
    // The control's text as the kind means it: a caption, a title, the contents, a status.
    virtual void ShowText() = 0;
    // Place and size (see TPlacement::PlaceControl).
    virtual void ShowBounds();
    virtual void ShowVisible();
    // A property of the kind's own (read-only, wrapping, checks, lists): one of those its traits list.
    virtual void Show(TOwnProperty) {}
    // After a change of colour or text colour.
    virtual void Restyle();
    // After a change of font.
    virtual void FontShown() {}
    // Width and Height fitted to a caption of size Text, for the kinds the layer may auto-size.
    virtual void FitText(SIZE, int&, int&) const {}
    // The native control's notification Code (WM_COMMAND) as a report to the layer.
    virtual void Command(WORD) {}
    // The parent's client area changed size.
    virtual void ParentSized() {}
    virtual TBackdrop Backdrop() const { return TBackdrop::SeeThrough; }
    // Paints a window of the back end's own classes (panels, frames, pictures).
    virtual void Paint(HDC) {}
    // Whether clicks go through it to what lies under it, as through a drawing.
    virtual bool ClickThrough() const { return false; }

protected:
    // A child window of Class in Parent, over the ones made before it. Own: one of the back end's own
    // classes (ui/win32/win32_containers.h), which is handed the back end.
    HWND Child(HWND Parent, const wchar_t* Class, DWORD Style, DWORD ExStyle = 0, bool Own = false) const;
    HWND Window() const { return Hwnd(fControl); }

    TWin32Core& fCore;
    TControl& fControl;
};

// The peer of Control's kind.
std::unique_ptr<TPeer> MakePeer(TWin32Core& Core, TControl& Control);

}  // namespace ui::win32
