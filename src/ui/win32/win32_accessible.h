// What the Win32 back end tells screen readers (MSAA): each control's name and description as the layer
// words them, answered through the control's own accessible object, and announcements.
#pragma once

#include "ui/win32/win32_windows.h"

#include <string>

namespace ui {
class TControl;
}

namespace ui::win32 {

// Window answers WM_GETOBJECT with the platform's standard accessible object, its name and description
// those of the control it draws (its role an alert's for an announcer). Stop undoes it.
void ServeAccessible(HWND Window);
void StopServingAccessible(HWND Window);
// Tells screen readers that Control's name or description changed.
void AccessibleChanged(const TControl& Control);
// Keeps what the platform's own search for an edit's label finds right: Control's label where it stands
// right above it in the z-order, else a static of no size there holding its name. Forget removes it.
void PlaceNameTag(const TControl& Control);
void ForgetNameTag(HWND Box);
// Has the screen reader say Text now: an announcer of Form's window holds it and raises
// EVENT_SYSTEM_ALERT.
void Announce(HWND Form, const std::string& Text);

}  // namespace ui::win32
