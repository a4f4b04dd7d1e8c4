// QMXReg_Ord2.exe, the request program on Windows: a school fills in the request form; the program
// writes the encrypted request file and the instructions for mailing it. The forms are drawn with the
// Win32 API.
#include "forms/program.h"
#include "system/machine.h"
#include "ui/application.h"
#include "ui/win32/win32_backend.h"

using namespace qmx::system;

int main() {
    ui::win32::InitProcess();

    const std::string title = "QMXReg_Ord2";
    ui::win32::TWin32Backend backend;
    ui::win32::TWin32Dialogs dialogs(title);
    ui::win32::TWin32Clock clock;
    ui::win32::TWin32ProgramEnd programEnd;
    const auto machine = MakeMachineInfo();
    ui::TApplication application(backend, dialogs);
    application.SetTitle(title);
    backend.Attach(application);

    return forms::RunRequestProgram(application, forms::TSeams{clock, *machine, programEnd});
}
