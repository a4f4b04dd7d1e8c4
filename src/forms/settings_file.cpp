#include "forms/settings_file.h"

#include <cstdlib>
#include <filesystem>

#include "request/settings_source.h"

// Beside the program (settings_path_*.cpp).
std::string ProgramFolder();

std::string SettingsFilePath() {
    if (const char* named = std::getenv("QMXREG_CONFIG"); named && *named) return named;
    return (std::filesystem::path(ProgramFolder()) / "qmxreg.ini").string();
}

bool LoadSettings(const std::string& Path, TRequestSettings& Settings, std::string& Error) {
    std::error_code error;
    std::optional<TIniFile> file =
        std::filesystem::is_regular_file(Path, error) ? TIniFile::Open(Path) : std::optional<TIniFile>();
    if (!file) {
        Error = "The settings file " + Path + " does not exist or cannot be read (set QMXREG_CONFIG to its path).";
        return false;
    }
    return ReadSettings(*file, Path, Settings, Error);
}
