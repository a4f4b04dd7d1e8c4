#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "request/settings_source.h"

// The portable reader of settings_source.h, on Windows too: the platform's INI calls
// (GetPrivateProfileSectionA) drop the blanks around a value and a doubled key before the rules see them,
// so a secret would not read back exactly as written.
std::unique_ptr<TSettingsSource> OpenSettingsFile(const std::string& Path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(Path, error)) return nullptr;
    std::optional<TIniFile> file = TIniFile::Open(Path);
    if (!file) return nullptr;
    return std::make_unique<TIniFile>(std::move(*file));
}
