#include "forms/FormFTP.h"

#include <QPlainTextEdit>

TFormFTP::TFormFTP(TRequestApp& App) : fApp(App) {
    setObjectName(QStringLiteral("FormFTP"));
    setWindowTitle(QStringLiteral("FormF"));
    ftpAllDtHs = new QPlainTextEdit(this);
    ftpAllDtHs->setObjectName(QStringLiteral("ftpAllDtHs"));
    ftpAllDtHs->setGeometry(8, 8, 300, 120);
    MemAllDtT = new QPlainTextEdit(this);
    MemAllDtT->setObjectName(QStringLiteral("MemAllDtT"));
    MemAllDtT->setGeometry(8, 136, 300, 120);
    resize(320, 270);
}
