/*
 * Completes a relative name with the current folder; without a readable folder the name stays as
 * given.
 */
#include "ui/file_name.h"

#include <filesystem>
#include <system_error>

#include "base/cp1252.h"

using namespace qmx;

namespace ui {

std::string FullFileNameUtf8(const std::string& Text) {
    if (Text.starts_with('/')) return FileSystemName(Text);
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error) return FileSystemName(Text);
    // Normalised by text alone, without the disk: "../a.txt" in /data/in gives /data/a.txt.
    return (folder / FileSystemName(Text)).lexically_normal().string();
}

std::string FullFileName(const std::string& Text) {
    if (Text.starts_with('/')) return Text;
    return Cp1252FromUtf8(FullFileNameUtf8(Text));
}

}  // namespace ui
