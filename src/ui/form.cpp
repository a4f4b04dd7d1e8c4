/*
 * Turns the back end's window reports into a form's events and passes size and activity questions
 * on to it. Handlers run through the application's RunEvent; Close fixes the order of the closing
 * events, and two flags kept between activations decide whether OnActivate runs.
 */
#include "ui/form.h"

#include "ui/application.h"
#include "ui/backend.h"
#include "ui/keyboard.h"

namespace ui {

TForm::TForm(TApplication& Application, std::string Name)
    : TWinControl(nullptr, KindOf<TForm>, std::move(Name)) {
    fApplication = &Application;
    // A form starts hidden, as a window does.
    fVisible = false;
    Backend().Create(*this);
    Application.FormCreated(*this);
}

TForm::~TForm() { Application().FormDestroyed(*this); }

void TForm::RunCreate() {
    if (OnCreate) Application().RunEvent(this, OnCreate);
}

void TForm::SetClientSize(int Width, int Height) { SetBounds(Left(), Top(), Width, Height); }

int TForm::Width() const { return ClientWidth() + Backend().FrameExtent(*this).Width; }

int TForm::Height() const { return ClientHeight() + Backend().FrameExtent(*this).Height; }

// With a frame of 8 by 31, SetSize(408, 331) leaves a client area of 400 by 300.
void TForm::SetSize(int Width, int Height) {
    const TRect frame = Backend().FrameExtent(*this);
    SetClientSize(Width - frame.Width, Height - frame.Height);
}

void TForm::SetBorderStyle(TBorderStyle Style) { Change(fBorderStyle, Style, TProperty::Bounds); }

bool TForm::Active() const { return Backend().IsActive(*this); }

void TForm::Announce(const std::string& Text) { Backend().Announce(*this, Text); }

void TForm::VisibleChanged(bool Visible) {
    if (!Visible && OnHide) Application().RunEvent(this, OnHide);
}

bool TForm::Close() {
    bool canClose = true;
    if (OnCloseQuery) Application().RunEvent(this, [this, &canClose] { OnCloseQuery(canClose); });
    if (!canClose) return false;
    // The form is hidden before OnClose runs, and the application hears of the closing last, after
    // both handlers.
    Hide();
    if (OnClose) Application().RunEvent(this, OnClose);
    Application().FormClosed(*this);
    return true;
}

bool TForm::UserClose() {
    // Stays false unless Close runs to its end, so the window is kept in that case.
    bool closed = false;
    Application().RunEvent(this, [this, &closed] { closed = Close(); });
    return closed;
}

void TForm::Activated() {
    const bool run = !fActivatedOnce || fBackFromProgramWindow;
    fActivatedOnce = true;
    // Cleared before the handler runs: a message box opened by OnActivate can set the flag anew
    // for the activation that follows it.
    fBackFromProgramWindow = false;
    if (run && OnActivate) Application().RunEvent(this, OnActivate);
}

void TForm::Deactivated() {
    // Leaving for another program: nothing comes back from there. Leaving for a window of the program
    // is reported next, as that window takes the focus.
    fBackFromProgramWindow = false;
}

bool TForm::UserPressed(TKey Key) {
    bool used = false;
    Application().RunEvent(
        this, [this, Key, &used] { used = PressKey(*this, Application().FocusedControl(), Key); });
    return used;
}

void TForm::OtherWindowFocused(TWindowKind Kind) { fBackFromProgramWindow = Kind != TWindowKind::SystemBox; }

}  // namespace ui
