#include "ui/file_name.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace ui {

// The ANSI file functions take the text as it is.
std::string FileSystemName(const std::string& Text) { return Text; }

std::string FullFileName(const std::string& Text) {
    char* part = nullptr;
    const DWORD needed = GetFullPathNameA(Text.c_str(), 0, nullptr, &part);
    if (needed == 0) return Text;
    std::string full(needed, '\0');
    const DWORD length = GetFullPathNameA(Text.c_str(), needed, full.data(), &part);
    if (length == 0 || length >= needed) return Text;
    full.resize(length);
    return full;
}

}  // namespace ui
