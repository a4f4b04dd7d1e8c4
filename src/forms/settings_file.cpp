#include "forms/settings_file.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "request/settings_source.h"

// Beside the program, and the platform's reader of the file; nothing when it cannot be read
// (settings_path_*.cpp, settings_source.cpp).
std::string ProgramFolder();
std::unique_ptr<TSettingsSource> OpenSettingsFile(const std::string& Path);

std::string SettingsFilePath() {
    if (const char* named = std::getenv("QMXREG_CONFIG"); named && *named) return named;
    return (std::filesystem::path(ProgramFolder()) / "qmxreg.ini").string();
}

bool LoadSettings(const std::string& Path, TRequestSettings& Settings, std::string& Error) {
    const std::unique_ptr<TSettingsSource> file = OpenSettingsFile(Path);
    if (!file) {
        Error = "The settings file " + Path + " does not exist or cannot be read (set QMXREG_CONFIG to its path).";
        return false;
    }
    return ReadSettings(*file, Path, Settings, Error);
}
