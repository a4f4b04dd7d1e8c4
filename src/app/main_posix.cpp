// qmxreg: a school fills in the request form; the program writes the encrypted request file and the
// instructions for mailing it.
#include <QApplication>

#include "forms/program.h"
#include "platform/process.h"
#include "system/machine.h"
#include "ui/application.h"
#include "ui/qt/qt_backend.h"

using namespace qmx::system;

int main(int argc, char* argv[]) {
    // Before anything holds a secret: no core dump, and a file-size limit is a write error in its box.
    qmx::GuardProcess();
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

    return forms::RunRequestProgram(application, forms::TSeams{clock, *machine, programEnd});
}
