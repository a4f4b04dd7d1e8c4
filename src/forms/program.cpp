#include "forms/program.h"

#include <string>
#include <utility>

#include "base/cp1252.h"
#include "forms/FormOr.h"
#include "request/school_messages.h"
#include "request/settings_file.h"

using namespace forms;
using namespace qmx::request;

int forms::RunRequestProgram(ui::TApplication& Application, TSeams Seams) {
    TRequestSettings settings;
    std::string path, error;
    if (!FindSettings(SettingsCandidates(), settings, path, error)) {
        // The reader's text names files in UTF-8; a path is set once a file was found.
        const std::string message = path.empty() ? SettingsMissingMessage(error) : SettingsInvalidMessage(error);
        EchoToStderr(message);
        Application.ShowError(nullptr, qmx::Cp1252FromUtf8(message));
        return 1;
    }
    WarnIfPasswordExposed(path, settings);

    TRequestApp requestApp(Application, Seams, std::move(settings));
    TFormSet forms(requestApp);
    return Application.Run(*forms.FormOr);
}
