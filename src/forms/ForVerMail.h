// The e-mail verification form: never shown; the request form clicks its hidden button from code to
// have the address of EdMail validated.
#pragma once

#include <cstdint>
#include <string>

#include "forms/app_context.h"
#include "ui/form.h"

class TForVerMail : public ui::TForm {
public:
    explicit TForVerMail(forms::TRequestApp& App);

    // Validates the request form's EdMail: Fl_Chioc := passed; on a failure its message goes to LabMail.
    void BitBVerMailClick();

    ui::TEdit* xEMail;
    ui::TLabel* Label1;
    ui::TBitBtn* BitBVerMail;

    // What the last verification read and found.
    std::string EMail;
    int32_t FailCode = 0;
    int32_t FailPosition = 0;

private:
    forms::TRequestApp& fApp;
};
