#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "request/settings_file.h"
#include "request/settings_search.h"

namespace qmx::request {

namespace {

std::optional<std::string> Environment(const char* Name) {
    const char* value = std::getenv(Name);
    // A variable set to an empty text stays distinct from one that is not set.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::string ProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Falls back to the current folder when the link cannot be read.
    return error ? std::string(".") : program.parent_path().string();
}

}  // namespace

std::vector<std::string> SettingsCandidates() {
    TSettingsEnvironment env;
    env.QmxregConfig = Environment("QMXREG_CONFIG");
    env.XdgConfigHome = Environment("XDG_CONFIG_HOME");
    env.XdgConfigDirs = Environment("XDG_CONFIG_DIRS");
    env.Home = Environment("HOME");
    env.ProgramFolder = ProgramFolder();
    return SettingsSearchPath(env);
}

void WarnIfPasswordExposed(const std::string& Path, const TRequestSettings& Settings) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(Path, error);
    if (error) return;
    const std::string warning =
        ExposedPasswordWarning(Path, status.permissions(), !Settings.FtpPassword.empty());
    if (!warning.empty()) std::cerr << warning << '\n';
}

}  // namespace qmx::request
