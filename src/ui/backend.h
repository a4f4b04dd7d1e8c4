// What a back end does for the control layer: it makes a native window or control for each control,
// shows each property change, and reports the user's edits, clicks, close requests and activations back
// through the controls' "reports of the back end" and TApplication::WindowFocused. It holds no rule of
// the program: the real-change rule, the event boundary, radio-button exclusion, sorting, the activation
// rule and the line lists all live in the layer.
//
// A back end must not report a change the layer itself made: while it applies an Update (or UpdateOwn),
// the native control's change notifications are to be ignored.
#pragma once

#include <string>

#include "ui/types.h"

namespace ui {

class TApplication;
class TControl;
class TForm;

class TBackend {
public:
    virtual ~TBackend() = default;

    // The application whose forms take the focus reports (set once the application object exists).
    void Attach(TApplication& Application) { fApplication = &Application; }
    TApplication* Application() const { return fApplication; }

    // Makes the native control of Control (a top-level window for a form) inside its parent's native
    // control, and stores it with Control.SetNative. Called from the control's constructor: only Kind(),
    // Name() and Parent() can be read then; every other property follows as Update calls (the defaults
    // need no call: visible, enabled, no text, clDefault colours, the parent's font, bounds 0).
    virtual void Create(TControl& Control) = 0;
    // Removes the native control. Children are destroyed before their parent.
    virtual void Destroy(TControl& Control) = 0;
    // Shows the new value of Property, read from Control.
    virtual void Update(TControl& Control, TProperty Property) = 0;
    // Shows the new value of a property of Control's kind's own (one its traits list), read from Control:
    // the kind's peer knows what it means.
    virtual void UpdateOwn(TControl& Control, TOwnProperty Property) = 0;

    virtual void SetFocus(TControl& Control) = 0;
    // The control whose native control has the keyboard focus, nullptr when none.
    virtual TControl* FocusedControl() = 0;
    virtual void SelectAll(TControl& Edit) = 0;
    // Whether Form's window is the active one.
    virtual bool IsActive(const TForm& Form) = 0;
    // The size of the frame around a form's client area (title bar and borders), width and height.
    virtual TRect FrameExtent(const TForm& Form) = 0;

    // Says Text to the screen reader at once, as an alert of Form's window (see TForm::Announce).
    virtual void Announce(TForm& Form, const std::string& Text) = 0;

    // Handles the waiting window events and returns.
    virtual void ProcessMessages() = 0;
    // Runs the event loop until Quit; returns its exit code.
    virtual int Run() = 0;
    // Ends the event loop with exit code 0 once the current event is done; does nothing when no loop runs.
    virtual void Quit() = 0;

private:
    TApplication* fApplication = nullptr;
};

}  // namespace ui
