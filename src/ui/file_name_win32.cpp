#include "ui/file_name.h"

namespace ui {

// The ANSI file functions take the text as it is.
std::string FileSystemName(const std::string& Text) { return Text; }

}  // namespace ui
