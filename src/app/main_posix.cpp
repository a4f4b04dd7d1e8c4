// qmxreg: a school fills in the request form; the program writes the encrypted request file and the
// instructions for mailing it.
#include <QApplication>

#include "forms/FormOr.h"
#include "forms/app_context.h"
#include "forms/settings_file.h"
#include "system/machine.h"
#include "ui/application.h"
#include "ui/qt/qt_backend.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QMXReg_Ord2"));
    // The request form is the main window: the program ends when it closes, whatever else is open.
    QApplication::setQuitOnLastWindowClosed(false);

    ui::qt::TQtBackend backend;
    ui::qt::TQtDialogs dialogs;
    ui::qt::TQtClock clock;
    ui::qt::TQtProgramEnd programEnd;
    const auto machine = MakeMachineInfo();
    ui::TApplication application(backend, dialogs);
    application.SetTitle("QMXReg_Ord2");
    backend.Attach(application);

    TRequestSettings settings;
    std::string error;
    if (!LoadSettings(SettingsFilePath(), settings, error)) {
        dialogs.ShowError(nullptr, error);
        return 1;
    }

    TRequestApp requestApp(application, TSeams{clock, *machine, programEnd}, std::move(settings));
    TFormSet forms(requestApp);
    return application.Run(*forms.FormOr);
}
