// The Windows code pages a request may have been written in on a system set to another language
// (1250 Central European, 1251 Cyrillic, 1252 Western, 1253 Greek), read as Unicode.
#pragma once

#include <string>
#include <string_view>

namespace qmx {

bool KnownCodePage(int CodePage);
// Bytes of CodePage as UTF-8 text; empty for a code page that KnownCodePage does not know.
std::string Utf8FromCodePage(int CodePage, std::string_view Bytes);

}  // namespace qmx
