// The FTP transfer form. On the request path it is never shown: its two memos serve the submission
// as text buffers, and the submission closes it at its end.
#pragma once

#include <QWidget>

#include "forms/app_context.h"

class QPlainTextEdit;

class TFormFTP : public QWidget {
    Q_OBJECT
public:
    explicit TFormFTP(TRequestApp& App);

    QPlainTextEdit* ftpAllDtHs;
    QPlainTextEdit* MemAllDtT;

private:
    TRequestApp& fApp;
};
