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
    TSettingsResult found = FindSettings(SettingsCandidates());
    if (!found.Ok()) {
        // The reader's text names files in UTF-8; a path is set once a file was found.
        const std::string message =
            found.Path.empty() ? SettingsMissingMessage(found.Error) : SettingsInvalidMessage(found.Error);
        EchoToStderr(message);
        Application.ShowError(nullptr, qmx::Cp1252FromUtf8(message));
        return 1;
    }
    WarnIfPasswordExposed(found.Path, found.Settings);

    TRequestApp requestApp(Application, Seams, std::move(found.Settings));
    TFormSet forms(requestApp);
    return Application.Run(*forms.FormOr);
}
