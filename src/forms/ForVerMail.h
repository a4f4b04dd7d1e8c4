// The e-mail verification form: never shown; the request form clicks its hidden button from code to
// have the address of EdMail validated.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>

#include "forms/app_context.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TForVerMail : public QWidget {
    Q_OBJECT
public:
    explicit TForVerMail(TRequestApp& App);

    // Validates the request form's EdMail: Fl_Chioc := passed; on a failure its message goes to LabMail.
    void BitBVerMailClick();

    QLineEdit* xEMail;
    QLabel* Label1;
    QPushButton* BitBVerMail;

    // What the last verification read and found.
    std::string EMail;
    int32_t FailCode = 0;
    int32_t FailPosition = 0;

private:
    TRequestApp& fApp;
};
