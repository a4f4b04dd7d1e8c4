// The application object: owns nothing of the forms, runs the event loop, lets handlers process the
// pending events, shows the modal boxes and holds the event boundary.
//
// Event boundary: an event handler started by the back end (a user's click, edit, close request,
// activation) runs at the top level; an exception it lets out is shown in an error box (its message;
// "Unknown error" for a foreign exception) and the program goes on. A handler started from code inside
// another handler (a SetText that really changes the text, Click(), Close()) runs nested: its exception
// reaches the code that made the change. ProcessMessages runs the waiting events at the top level again.
//
// Focus rule: when code disables the control that has the keyboard focus (a handler guarding against a
// second click, say), the focus is owed to it. When the outermost handler ends, a control owed the focus
// that can take it again gets it back, wherever code put the focus meanwhile (the user's own Tab or
// arrow key in the meantime cancels the debt); one that cannot leaves it on the first tab stop of its
// form if nothing has it, so the keyboard always has somewhere to go.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/seams.h"
#include "ui/types.h"

namespace ui {

class TBackend;
class TControl;
class TForm;

class TApplication {
public:
    // Backend draws the forms; Dialogs shows the modal boxes (the back end's own, or scripted ones).
    TApplication(TBackend& Backend, TDialogs& Dialogs);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    TBackend& Backend() const { return fBackend; }
    TDialogs& Dialogs() const { return fDialogs; }

    // The title of the program's boxes.
    const std::string& Title() const { return fTitle; }
    void SetTitle(const std::string& Title) { fTitle = Title; }

    // Shows MainForm and runs the event loop until the main form closes; returns the exit code.
    int Run(TForm& MainForm);
    // Handles the waiting window events and returns.
    void ProcessMessages();

    // The modal boxes (through Dialogs).
    bool AskYesNo(TForm* Parent, const std::string& Text, const std::string& Caption);
    void ShowMessage(TForm* Parent, const std::string& Text);
    void ShowMessageUtf8(TForm* Parent, const std::string& Utf8);
    void ShowInformation(TForm* Parent, const std::string& Text);
    void ShowError(TForm* Parent, const std::string& Text);
    std::optional<std::string> InputQuery(TForm* Parent, const std::string& Caption,
                                          const std::string& Prompt, const std::string& Default);
    std::optional<std::string> OpenFileName(TForm* Parent, const std::string& Filter);
    std::optional<std::string> SaveFileName(TForm* Parent, const std::string& Filter);

    // Runs Handler as an event of Form under the rules above.
    void RunEvent(TForm* Form, const std::function<void()>& Handler);
    // Whether a handler is running (outside ProcessMessages).
    bool InHandler() const { return fDepth > 0; }
    // The user moved the focus with the keyboard: no control is owed it any more (see the focus rule).
    void UserMovedFocus() { fFocusOwed = nullptr; }

    // The control with the keyboard focus, nullptr when none of the program's has it.
    TControl* FocusedControl() const;
    const std::vector<TForm*>& Forms() const { return fForms; }

    // ---- reports of the back end.
    // A window took the focus: a form of the program (Form, after its own Activated or before it), a box
    // or a dialog of the program, or a system box. Report it once the window that lost the focus has had
    // its Deactivated.
    void WindowFocused(TWindowKind Kind, const TForm* Form = nullptr);

private:
    friend class TForm;
    friend class TControl;
    void FormCreated(TForm& Form);
    void FormDestroyed(TForm& Form);
    void FormClosed(TForm& Form);
    void ControlDestroyed(const TControl& Control);
    // The focus rule: Control lost the focus by being disabled.
    void FocusTakenFrom(TControl& Control);
    void GiveFocusBack();

    TBackend& fBackend;
    TDialogs& fDialogs;
    std::string fTitle;
    std::vector<TForm*> fForms;
    TForm* fMainForm = nullptr;
    int fDepth = 0;
    int fProcessing = 0;  // ProcessMessages calls running
    TControl* fFocusOwed = nullptr;
};

}  // namespace ui
