#include "forms/controls.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "engines/exception.h"
#include "ui/file_name.h"

void WriteWholeFile(const std::string& FileName, const std::string& Bytes) {
    // The bytes go to a new file that takes the name only once all of them are written, so a failure (a
    // full disk, say) leaves no partial file under the name, and an earlier file as it was.
    const std::filesystem::path target(ui::FileSystemName(FileName));
    std::filesystem::path temporary = target;
    temporary += ".~" + std::to_string(std::random_device()()) + ".tmp";
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(Bytes.data(), std::streamsize(Bytes.size()));
        out.close();
        written = bool(out);
    }
    std::error_code error;
    if (written) std::filesystem::rename(temporary, target, error);
    if (!written || error) {
        std::filesystem::remove(temporary, error);
        throw Exception("Cannot create file " + FileName);
    }
}
