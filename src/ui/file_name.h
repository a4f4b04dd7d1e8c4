// File names typed or picked in the forms are Windows-1252 texts; the file system wants its own
// encoding (UTF-8 on Linux, the ANSI code page on Windows). One conversion, per platform.
#pragma once

#include <string>

namespace ui {

std::string FileSystemName(const std::string& Text);
// The name with the folder it stands for: a relative name is taken in the current folder. For messages
// that tell the user where a file is (or would have been) written.
std::string FullFileName(const std::string& Text);

}  // namespace ui
