#include "forms/controls.h"

#include "engines/exception.h"
#include "platform/files.h"
#include "ui/file_name.h"

void WriteWholeFile(const std::string& FileName, const std::string& Bytes) {
    // The program's one output writer: whole or not at all, an earlier file as it was after a failure.
    try {
        qmx::WriteWholeFile(ui::FileSystemName(FileName), Bytes, qmx::OutputAccess::Shared);
    } catch (const qmx::FileError& e) {
        throw Exception(e.what());
    }
}
