#include "ui/application.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "ui/backend.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/keyboard.h"

namespace ui {

namespace {

// Restores the handler depth on every way out.
class TDepth {
public:
    // fSaved takes the old value before the body overwrites it through the reference.
    TDepth(int& Depth, int Value) : fDepth(Depth), fSaved(Depth) { fDepth = Value; }
    ~TDepth() { fDepth = fSaved; }
    TDepth(const TDepth&) = delete;
    TDepth& operator=(const TDepth&) = delete;

private:
    int& fDepth;
    int fSaved;
};

}  // namespace

TApplication::TApplication(TBackend& Backend, TDialogs& Dialogs) : fBackend(Backend), fDialogs(Dialogs) {}

TApplication::~TApplication() = default;

int TApplication::Run(TForm& MainForm) {
    // Set before Show, so that a main form closed while it is being shown already counts as the
    // main form in FormClosed.
    fMainForm = &MainForm;
    MainForm.Show();
    return fBackend.Run();
}

void TApplication::ProcessMessages() {
    // The events handled here are events of their own: top-level again.
    // A handler waiting here leaves the focus rule to its own end.
    TDepth processing(fProcessing, fProcessing + (fDepth > 0 ? 1 : 0));
    // Must follow the line above, which still needs the caller's fDepth to know whether a handler
    // is waiting.
    TDepth top(fDepth, 0);
    fBackend.ProcessMessages();
}

void TApplication::RunEvent(TForm* Form, const std::function<void()>& Handler) {
    // Nested call: nothing is caught, so the exception reaches the code that caused the event, and
    // TDepth still restores the depth.
    if (fDepth > 0) {
        TDepth nested(fDepth, fDepth + 1);
        Handler();
        return;
    }
    std::string failure;
    {
        // This scope closes before the focus and the error box are dealt with, so fDepth is 0
        // again and handlers they start count as outermost.
        TDepth outermost(fDepth, 1);
        try {
            Handler();
        } catch (const std::exception& e) {
            failure = e.what();
            // An empty string means "no failure" below, so an exception without a message needs a
            // text of its own.
            if (failure.empty()) failure = "Unknown error";
        } catch (...) {
            failure = "Unknown error";
        }
    }
    // Events handled while a handler waits in ProcessMessages leave the focus to that handler.
    if (fProcessing == 0) GiveFocusBack();
    // Shown outside the handler: the box is an event boundary of its own.
    if (!failure.empty()) fDialogs.ShowError(Form, failure);
}

bool TApplication::AskYesNo(TForm* Parent, const std::string& Text, const std::string& Caption) {
    return fDialogs.AskYesNo(Parent, Text, Caption);
}

void TApplication::ShowMessage(TForm* Parent, const std::string& Text) { fDialogs.ShowMessage(Parent, Text); }

void TApplication::ShowMessageUtf8(TForm* Parent, const std::string& Utf8) {
    fDialogs.ShowMessageUtf8(Parent, Utf8);
}

void TApplication::ShowInformation(TForm* Parent, const std::string& Text) {
    fDialogs.ShowInformation(Parent, Text);
}

void TApplication::ShowError(TForm* Parent, const std::string& Text) { fDialogs.ShowError(Parent, Text); }

std::optional<std::string> TApplication::InputQuery(TForm* Parent, const std::string& Caption,
                                                    const std::string& Prompt, const std::string& Default) {
    return fDialogs.InputQuery(Parent, Caption, Prompt, Default);
}

std::optional<std::string> TApplication::OpenFileName(TForm* Parent, const std::string& Filter) {
    return fDialogs.OpenFileName(Parent, Filter);
}

std::optional<std::string> TApplication::SaveFileName(TForm* Parent, const std::string& Filter) {
    return fDialogs.SaveFileName(Parent, Filter);
}

TControl* TApplication::FocusedControl() const { return fBackend.FocusedControl(); }

void TApplication::WindowFocused(TWindowKind Kind, const TForm* Form) {
    // With Form null, as for a box, no form is skipped and each one is told.
    for (TForm* form : fForms)
        if (form != Form) form->OtherWindowFocused(Kind);
}

void TApplication::FocusTakenFrom(TControl& Control) { fFocusOwed = &Control; }

void TApplication::ControlDestroyed(const TControl& Control) {
    // Without this the debt would point to a destroyed control when the outermost handler ends.
    if (fFocusOwed == &Control) fFocusOwed = nullptr;
}

void TApplication::GiveFocusBack() {
    // The debt is cleared before SetFocus, so events set off by the focus change don't find it
    // still open.
    TControl* owed = std::exchange(fFocusOwed, nullptr);
    if (!owed) return;
    if (CanFocus(*owed)) {
        owed->SetFocus();
        return;
    }
    // The owed control can't take the focus, but another control already has it, so it stays
    // there.
    if (fBackend.FocusedControl()) return;
    const std::vector<TControl*> order = TabOrder(owed->Form());
    if (!order.empty()) order.front()->SetFocus();
}

void TApplication::FormCreated(TForm& Form) { fForms.push_back(&Form); }

void TApplication::FormDestroyed(TForm& Form) {
    fForms.erase(std::remove(fForms.begin(), fForms.end(), &Form), fForms.end());
    // Once this is null, FormClosed matches no form and can't end the program.
    if (fMainForm == &Form) fMainForm = nullptr;
}

void TApplication::FormClosed(TForm& Form) {
    // The main form is the program: when it closes, the program ends.
    if (&Form == fMainForm) fBackend.Quit();
}

}  // namespace ui
