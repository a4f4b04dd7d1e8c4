// qmxreg: a school fills in the request form; the program writes the encrypted request file and the
// instructions for mailing it.
#include <QApplication>

#include "forms/FormOr.h"
#include "forms/app_context.h"
#include "forms/seams_qt.h"
#include "forms/settings_file.h"
#include "system/machine.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QMXReg_Ord2"));
    // The request form is the main window: the program ends when it closes, whatever else is open.
    QApplication::setQuitOnLastWindowClosed(false);

    TQtDialogs dialogs;
    TQtClock clock;
    const auto machine = MakeMachineInfo();
    TQtProgramEnd programEnd;

    TRequestSettings settings;
    QString error;
    if (!LoadSettings(SettingsFilePath(), settings, error)) {
        dialogs.ShowError(nullptr, error);
        return 1;
    }

    TRequestApp requestApp(TSeams{dialogs, clock, *machine, programEnd}, std::move(settings));
    TFormSet forms(requestApp);
    QObject::connect(forms.FormOr.get(), &TFormOr::Closed, &app, &QApplication::quit, Qt::QueuedConnection);
    forms.FormOr->show();
    return QApplication::exec();
}
