#include <windows.h>

#include <string>
#include <vector>

#include "base/utf16.h"
#include "request/settings_file.h"

using namespace qmx;

namespace qmx::request {

namespace {

// The folder of the program (QMXReg_Ord2.exe) as UTF-8, read as wide characters: a folder named in any
// language reads back as it is, whatever the ANSI code page.
std::string ProgramFolder() {
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()));
        if (length == 0) return ".";
        if (length < name.size()) {
            const std::string path = NameFromWide(std::wstring_view(name.data(), length));
            const std::size_t slash = path.find_last_of("\\/");
            return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
        }
        name.resize(name.size() * 2);
    }
}

// QMXREG_CONFIG as UTF-8, read as wide characters; empty when unset.
std::string NamedSettingsFile() {
    const DWORD size = GetEnvironmentVariableW(L"QMXREG_CONFIG", nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(L"QMXREG_CONFIG", value.data(), size);
    value.resize(length < size ? length : 0);
    return NameFromWide(value);
}

}  // namespace

std::vector<std::string> SettingsCandidates() {
    if (std::string named = NamedSettingsFile(); !named.empty()) return {named};
    return {ProgramFolder() + "\\qmxreg.ini"};
}

void WarnIfPasswordExposed(const std::string&, const TRequestSettings&) {}

}  // namespace qmx::request
