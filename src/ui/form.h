// A form: a top-level window of the program and the container of its controls.
//
// Events: OnCreate (run by the form's constructor code through RunCreate, once the controls exist),
// OnActivate, OnCloseQuery, OnClose, OnHide. Activation rule: OnActivate runs the first time the form
// becomes the active window, and afterwards each time it becomes active again coming back from another
// window of the program (another form, a message box, an input box, a file dialog). It does not run when
// a system box (the Yes/No question) closes, nor when the user comes back from another program.
#pragma once

#include <functional>
#include <string>

#include "ui/controls.h"

namespace ui {

class TApplication;

enum class TBorderStyle {
    Sizeable,  // an ordinary window
    Single,    // fixed size, title bar with the system menu, minimise and close buttons
};

enum class TPosition {
    Default,       // where the platform puts it
    ScreenCenter,  // centred in the screen's work area when first shown
};

class TForm : public TWinControl {
public:
    using TCloseQueryEvent = std::function<void(bool& CanClose)>;
    static constexpr TKindTraits Traits{};

    explicit TForm(TApplication& Application, std::string Name);
    ~TForm() override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnActivate;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnClose;
    TNotifyEvent OnHide;

    // Runs OnCreate inside the event boundary: called by a form's constructor once its controls exist.
    void RunCreate();

    // The window's outer size (frame included) and its client area. Left/Top/Width/Height of a form are
    // its outer place and size; setting Width or Height keeps the frame and changes the client area.
    int ClientWidth() const { return TControl::Width(); }
    int ClientHeight() const { return TControl::Height(); }
    void SetClientSize(int Width, int Height);
    int Width() const;
    int Height() const;
    void SetSize(int Width, int Height);

    TBorderStyle BorderStyle() const { return fBorderStyle; }
    void SetBorderStyle(TBorderStyle Style);
    TPosition Position() const { return fPosition; }
    void SetPosition(TPosition Position) { fPosition = Position; }

    // Shows the form (and lets the platform activate it) or hides it (OnHide runs when it was shown).
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Closes the form: OnCloseQuery decides; when it may close, the form hides and OnClose runs. True
    // when it closed. From code inside a handler, exceptions of these handlers reach the caller.
    bool Close();
    bool Active() const;
    // Has the screen reader say Text now, whatever has the focus (which stays where it is): a refusal
    // and what needs attention, a question just drawn.
    void Announce(const std::string& Text);

    // ---- reports of the back end.
    // The user asks to close the window (close button, system menu, Alt+F4); true when it closed and the
    // window may go, false when the form stays.
    bool UserClose();
    // The form's window became the active window / stopped being it.
    void Activated();
    void Deactivated();
    // The user pressed Key in the form's window (the rules are in ui/keyboard.h); true when the layer
    // used it and the back end is to drop it, false when it is the focused control's own.
    bool UserPressed(TKey Key);

private:
    friend class TControl;
    friend class TApplication;
    void VisibleChanged(bool Visible);
    // A window other than this form took the focus.
    void OtherWindowFocused(TWindowKind Kind);

    TBorderStyle fBorderStyle = TBorderStyle::Sizeable;
    TPosition fPosition = TPosition::Default;
    bool fActivatedOnce = false;
    bool fBackFromProgramWindow = false;
};

}  // namespace ui
