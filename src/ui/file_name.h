// File names typed or picked in the forms are Windows-1252 texts; the file system layer takes names as
// UTF-8 on both systems (platform/files.h: bytes as they are on Linux, UTF-16 in the W calls on Windows).
#pragma once

#include <string>

namespace ui {

std::string FileSystemName(const std::string& Text);
// The name with the folder it stands for: a relative name is taken in the current folder. For messages
// that tell the user where a file is (or would have been) written; Windows-1252 text, a character of the
// folder's name outside it shown as "?".
std::string FullFileName(const std::string& Text);
// The same as the file system names it (UTF-8; on Linux the folder's bytes as they are), for a message
// shown as UTF-8 text.
std::string FullFileNameUtf8(const std::string& Text);

}  // namespace ui
