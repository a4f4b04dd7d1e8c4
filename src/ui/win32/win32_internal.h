// What the back end and the dialogs of the Win32 side share.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace ui {
class TControl;
}

namespace ui::win32 {

// The control a window of the back end draws; nullptr for other windows.
TControl* ControlOf(HWND Window);

// Set while the Yes/No question is open: a form left for it is left for a system box.
extern bool gSystemBoxOpen;

}  // namespace ui::win32
