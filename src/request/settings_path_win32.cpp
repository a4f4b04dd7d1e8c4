/*
 * Supplies the Windows list of settings files: the one QMXREG_CONFIG names, or else qmxreg.ini in
 * the running program's folder, with no further fallback.
 */
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "request/settings_file.h"

namespace qmx::request {

namespace {

// The folder of the program (QMXReg_Ord2.exe), in the ANSI code page.
std::string ProgramFolder() {
    std::vector<char> name(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, name.data(), DWORD(name.size()));
        if (length == 0) return ".";
        // A result equal to the buffer size means the path was cut off, so only a shorter one is
        // taken; otherwise the buffer doubles, from 260 to 520, and the call is repeated.
        if (length < name.size()) {
            std::string path(name.data(), length);
            const std::size_t slash = path.find_last_of("\\/");
            return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
        }
        name.resize(name.size() * 2);
    }
}

}  // namespace

std::vector<std::string> SettingsCandidates() {
    if (const char* named = std::getenv("QMXREG_CONFIG"); named && *named) return {named};
    return {ProgramFolder() + "\\qmxreg.ini"};
}

void WarnIfPasswordExposed(const std::string&, const TRequestSettings&) {}

}  // namespace qmx::request
