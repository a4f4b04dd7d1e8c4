/*
 * Turns the Windows-1252 text of a form into a UTF-8 name.
 */
#include "ui/file_name.h"

#include "base/cp1252.h"

namespace ui {

std::string FileSystemName(const std::string& Text) { return qmx::Utf8FromCp1252(Text); }

}  // namespace ui
