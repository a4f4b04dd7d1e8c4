// File names on Windows are UTF-16; inside the program they are UTF-8 in a std::string on every system,
// converted where they cross into the platform's calls. Windows lets a name hold a lone surrogate, so
// the UTF-8 side carries one as its three-byte form (WTF-8), and every name comes back exactly.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qmx {

// A malformed byte becomes U+FFFD (a name of ours is never malformed: it comes from UTF-16 or from
// Windows-1252 text converted to UTF-8).
std::u16string Utf16FromUtf8(std::string_view Text);
std::string Utf8FromUtf16(std::u16string_view Text);

// The same for the Windows W calls, whose wchar_t is a UTF-16 unit.
inline std::wstring WideName(std::string_view Name) {
    const std::u16string Wide = Utf16FromUtf8(Name);
    return std::wstring(Wide.begin(), Wide.end());
}
inline std::string NameFromWide(std::wstring_view Name) {
    return Utf8FromUtf16(std::u16string(Name.begin(), Name.end()));
}

namespace utf16_detail {
inline std::filesystem::path PathFrom(const std::string& Name, char) { return std::filesystem::path(Name); }
inline std::filesystem::path PathFrom(const std::string& Name, wchar_t) {
    return std::filesystem::path(WideName(Name));
}
inline std::string NameFrom(const std::string& Native) { return Native; }
inline std::string NameFrom(const std::wstring& Native) { return NameFromWide(Native); }
}  // namespace utf16_detail

// The path for a UTF-8 name: on a system whose paths are wide (Windows) converted to UTF-16, else the
// bytes as they are (Linux names are bytes).
inline std::filesystem::path NativePath(const std::string& Name) {
    return utf16_detail::PathFrom(Name, std::filesystem::path::value_type{});
}
// The UTF-8 name of a path: the inverse of NativePath.
inline std::string NameOf(const std::filesystem::path& Path) { return utf16_detail::NameFrom(Path.native()); }

}  // namespace qmx
