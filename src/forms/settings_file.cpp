/*
 * Picks the first settings file that exists and passes it to the request layer's reader.
 * FindSettings settles the path and ends in LoadSettings, so a file that cannot be opened fails
 * the same way through either.
 */
#include "forms/settings_file.h"

#include <memory>

#include "request/settings_search.h"
#include "request/settings_source.h"

// The platform's reader of the file; nothing when it cannot be read (settings_source.cpp).
std::unique_ptr<TSettingsSource> OpenSettingsFile(const std::string& Path);

bool FindSettings(const std::vector<std::string>& Candidates, TRequestSettings& Settings, std::string& Path,
                  std::string& Error) {
    const std::optional<std::string> found = FirstSettingsFile(Candidates);
    if (!found) {
        Error = NoSettingsFileMessage(Candidates);
        return false;
    }
    // Set before loading, so the caller learns which file was chosen even when reading it fails.
    Path = *found;
    return LoadSettings(Path, Settings, Error);
}

bool LoadSettings(const std::string& Path, TRequestSettings& Settings, std::string& Error) {
    const std::unique_ptr<TSettingsSource> file = OpenSettingsFile(Path);
    if (!file) {
        Error = "The settings file " + Path + " does not exist or cannot be read (set QMXREG_CONFIG to its path).";
        return false;
    }
    return ReadSettings(*file, Path, Settings, Error);
}
