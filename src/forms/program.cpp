/*
 * Loads the settings, moves them into the context shared by the forms, and runs the main form.
 */
#include "forms/program.h"

#include <string>
#include <utility>

#include "forms/FormOr.h"
#include "request/settings_file.h"

using namespace forms;
using namespace qmx::request;

int forms::RunRequestProgram(ui::TApplication& Application, TSeams Seams) {
    TRequestSettings settings;
    std::string path, error;
    if (!FindSettings(SettingsCandidates(), settings, path, error)) {
        Application.ShowError(nullptr, error);
        return 1;
    }
    WarnIfPasswordExposed(path, settings);

    TRequestApp requestApp(Application, Seams, std::move(settings));
    // Declared after requestApp so that it is destroyed first: its destructor still writes to
    // requestApp.
    TFormSet forms(requestApp);
    return Application.Run(*forms.FormOr);
}
