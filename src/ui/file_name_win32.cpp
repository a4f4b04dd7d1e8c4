/*
 * Has Windows complete the name in UTF-16 and falls back to the name as given when a call fails.
 */
#include "ui/file_name.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "base/cp1252.h"
#include "base/utf16.h"

using namespace qmx;

namespace ui {

// The full name as the wide call gives it, whatever the ANSI code page.
std::string FullFileNameUtf8(const std::string& Text) {
    const std::string named = FileSystemName(Text);
    const std::wstring name = WideName(named);
    wchar_t* part = nullptr;
    const DWORD needed = GetFullPathNameW(name.c_str(), 0, nullptr, &part);
    if (needed == 0) return named;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(name.c_str(), needed, full.data(), &part);
    // The first call counts the closing null, the second does not, so a length of needed or more
    // means the full name grew in between.
    if (length == 0 || length >= needed) return named;
    full.resize(length);
    return NameFromWide(full);
}

std::string FullFileName(const std::string& Text) { return Cp1252FromUtf8(FullFileNameUtf8(Text)); }

}  // namespace ui
