// The user at the real native controls, for the form tests: each back end has its own driver
// (ui_driver_qt.cpp, ...), so the same tests run on every back end.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "ui/backend.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/seams.h"

namespace qmxtest {

// Sets up the platform for the tests (on Qt: a QApplication on the offscreen platform unless another is
// asked for); it lasts as long as the object returned.
std::shared_ptr<void> StartPlatform(int& argc, char** argv);
// A fresh back end, to be attached to the application once that exists.
std::unique_ptr<ui::TBackend> MakeBackend();
// The back end's real clock, which reads the system's regional settings.
std::unique_ptr<ui::TClock> MakeClock();

// A mouse click (or the space bar) on a button, check box or radio button, visible or not; a disabled
// control takes no click.
void Click(ui::TControl& Control);
// Keys typed at the end of an edit's text; Backspace deletes the last character.
void Type(ui::TControl& Edit, const std::string& Keys);
void Backspace(ui::TControl& Edit);
// The user pastes Utf8 at the end of an edit's text, as the platform pastes the clipboard's text.
void Paste(ui::TControl& Edit, const std::string& Utf8);
// The text the native control shows, as UTF-8: on Windows read through the W functions, so that it is
// the same whatever the system's code page.
std::string NativeText(const ui::TControl& Control);
// The user closes the window (close button); true when it closed.
bool UserClose(ui::TForm& Form);
// Shows Form, brings it to the front and waits until it is the active window; false when it never was.
bool Activate(ui::TForm& Form);
// Another window takes the focus and closes again: a system box (the Yes/No question) or a window of
// the program (a message box).
void VisitOtherWindow(bool SystemBox);
// A click on Control that the platform delivers after Delay, from its event queue.
void ClickLater(ui::TControl& Control, std::chrono::milliseconds Delay);
// The user presses a key of the layer's navigation, or the space bar, with the focus wherever it is in
// Form's window (nowhere included); the platform delivers it as it delivers a real key press.
void PressKey(ui::TForm& Form, ui::TKey Key);
void PressSpace(ui::TForm& Form);
// What a screen reader announces for Control, read from the platform's accessibility side (Qt's
// accessibility interface; on Windows the control's MSAA object, AccessibleObjectFromWindow).
std::string AccessibleName(const ui::TControl& Control);
// What it says after the name: the accessible description.
std::string AccessibleDescription(const ui::TControl& Control);
// The last announcement Form's window raised since the previous call, as a screen reader gets it
// (Qt: the notification shown; Windows: the name of the alert of EVENT_SYSTEM_ALERT), then forgotten; empty
// when none. The first call starts listening.
std::string TakeAnnouncement(const ui::TForm& Form);

}  // namespace qmxtest
