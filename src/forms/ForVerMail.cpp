#include "forms/ForVerMail.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "forms/FormOr.h"
#include "forms/controls.h"
#include "mail/UnVerMail.h"

TForVerMail::TForVerMail(TRequestApp& App) : fApp(App) {
    setObjectName(QStringLiteral("ForVerMail"));
    setWindowTitle(QStringLiteral("VerMail"));
    xEMail = new QLineEdit(this);
    xEMail->setObjectName(QStringLiteral("xEMail"));
    xEMail->setGeometry(8, 8, 240, 21);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(8, 36);
    BitBVerMail = new QPushButton(QStringLiteral("Verifica Mail"), this);
    BitBVerMail->setObjectName(QStringLiteral("BitBVerMail"));
    BitBVerMail->setGeometry(8, 60, 120, 25);
    BitBVerMail->hide();
    connect(BitBVerMail, &QPushButton::clicked, this,
            [this] { RunHandler(fApp.Seams.Dialogs, this, [this] { BitBVerMailClick(); }); });
    resize(260, 100);
}

void TForVerMail::BitBVerMailClick() {
    TFormOr& form = *fApp.FormOr;
    EMail = ToAnsi(form.EdMail->text());
    FailCode = 0;
    ValidateEmailAddress(EMail, FailCode, FailPosition);
    if (FailCode == 0) {
        fApp.State.Fl_Chioc = true;
    } else if (FailCode >= 1 && FailCode <= 10) {
        form.LabMail->setText(FromAnsi(ValidationErrorString(FailCode)));
        fApp.State.Fl_Chioc = false;
    }
}
