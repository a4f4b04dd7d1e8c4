// The window procedures of the containers (forms, panels, group boxes) and of the back end's drawn
// windows: the children's notifications, colours and owner drawing go to their peers.
#pragma once

#include "ui/win32/win32_windows.h"

namespace ui::win32 {

class TWin32Core;

inline constexpr const wchar_t* FormClass = L"QmxForm";
inline constexpr const wchar_t* PanelClass = L"QmxPanel";
inline constexpr const wchar_t* ImageClass = L"QmxImage";
inline constexpr const wchar_t* BevelClass = L"QmxBevel";

// Windows of these classes are made with the back end's TWin32Core as their creation parameter: their
// procedures keep it in the window's user data and reach the back end through it.
void RegisterClasses();
// Group boxes are the platform's buttons: their children's messages are forwarded to the same handling.
void ForwardChildren(TWin32Core& Core, HWND GroupBox);
void StopForwarding(HWND GroupBox);

}  // namespace ui::win32
