/*
 * Finds the running program's folder by cutting its full path at the last separator, or gives "."
 * when there is none.
 */
#include <windows.h>

#include <string>
#include <vector>

// The folder of qmxreg.exe, in the ANSI code page.
std::string ProgramFolder() {
    std::vector<char> name(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, name.data(), DWORD(name.size()));
        if (length == 0) return ".";
        // A length equal to the buffer size means a truncated path.
        if (length < name.size()) {
            std::string path(name.data(), length);
            const std::size_t slash = path.find_last_of("\\/");
            return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
        }
        name.resize(name.size() * 2);
    }
}
