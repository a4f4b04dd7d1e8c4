#include "ui/file_name.h"

#include "request/cp1252.h"

namespace ui {

// Linux file names are UTF-8.
std::string FileSystemName(const std::string& Text) { return Utf8FromCp1252(Text); }

}  // namespace ui
