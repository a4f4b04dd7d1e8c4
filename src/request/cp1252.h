// Windows-1252, the code page of every byte string the program hashes, encrypts or writes. One
// conversion each way; a character outside the code page becomes "?".
#pragma once

#include <string>
#include <string_view>

std::string Cp1252FromUnicode(std::u32string_view Text);
std::u32string UnicodeFromCp1252(std::string_view Bytes);

// For text the system hands over as UTF-8 (volume labels); malformed sequences become "?".
std::string Cp1252FromUtf8(std::string_view Text);

// The bytes as UTF-8 text (file names, settings files).
std::string Utf8FromCp1252(std::string_view Bytes);
