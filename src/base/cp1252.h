// Windows-1252, the code page of every byte string the program hashes, encrypts or writes. One
// conversion each way; a character outside the code page becomes "?", except in the exact conversion
// that secrets take.
#pragma once

#include <string>
#include <string_view>

#include "base/secret.h"

namespace qmx {

std::string Cp1252FromUnicode(std::u32string_view Text);
std::u32string UnicodeFromCp1252(std::string_view Bytes);

// For text the system hands over as UTF-8 (volume labels); malformed sequences become "?".
std::string Cp1252FromUtf8(std::string_view Text);

// Text as UTF-8 into the code page with what it cannot hold as "?" (text typed by the user, which is
// refused while it holds one): the first code point it could not hold, U+FFFD for a malformed sequence,
// 0 when it held every one.
char32_t Cp1252FromUtf8Checked(std::string_view Text, std::string& Out);

// The bytes as UTF-8 text (file names, settings files).
std::string Utf8FromCp1252(std::string_view Bytes);
std::string Utf8FromUnicode(std::u32string_view Text);
// UTF-8 text as code points; a malformed sequence becomes U+FFFD.
std::u32string UnicodeFromUtf8(std::string_view Text);

// UTF-8 text that must come out exactly (a passphrase, a password) into Out, with no copy made
// elsewhere on the way. The five bytes the code page leaves undefined stand for U+0081, U+008D, U+008F,
// U+0090 and U+009D, as on Windows. On failure Out is emptied.
enum class Cp1252Verdict { Converted, InvalidUtf8, OutsideCodePage };
Cp1252Verdict Cp1252FromUtf8Exactly(std::string_view Text, qmx::Secret& Out);

// One code point appended to Out as UTF-8 (for text that arrives as code points: wide characters). A
// surrogate takes its three-byte form, so a lone one in a Windows name comes back.
void AppendUtf8(qmx::Secret& Out, char32_t CodePoint);
void AppendUtf8(std::string& Out, char32_t CodePoint);

}  // namespace qmx
