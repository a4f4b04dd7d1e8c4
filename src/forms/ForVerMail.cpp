/*
 * Checks the address typed in the request form and leaves the verdict in the shared request state,
 * where the request form reads Fl_Chioc after calling the handler directly.
 */
#include "forms/ForVerMail.h"

#include "forms/FormOr.h"
#include "mail/UnVerMail.h"

using namespace forms;
using namespace qmx::request;

TForVerMail::TForVerMail(TRequestApp& App) : TForm(App.Ui, "ForVerMail"), fApp(App) {
    SetText("VerMail");
    xEMail = &Add<ui::TEdit>("xEMail");
    xEMail->SetBounds(8, 8, 240, 21);
    Label1 = &Add<ui::TLabel>("Label1");
    Label1->SetBounds(8, 36, 0, 0);
    BitBVerMail = &Add<ui::TBitBtn>("BitBVerMail");
    BitBVerMail->SetText("Verifica Mail");
    BitBVerMail->SetBounds(8, 60, 120, 25);
    BitBVerMail->Hide();
    BitBVerMail->OnClick = [this] { BitBVerMailClick(); };
    SetClientSize(260, 100);
}

void TForVerMail::BitBVerMailClick() {
    TFormOr& form = *fApp.FormOr;
    EMail = form.EdMail->Text();
    // Zero is read as a pass below, so a code left by an earlier address must not survive into
    // this run.
    FailCode = 0;
    ValidateEmailAddress(EMail, FailCode, FailPosition);
    if (FailCode == 0) {
        fApp.State.Fl_Chioc = true;
    } else if (FailCode >= 1 && FailCode <= 10) {
        form.LabMail->SetText(ValidationErrorString(FailCode));
        fApp.State.Fl_Chioc = false;
    }
}
