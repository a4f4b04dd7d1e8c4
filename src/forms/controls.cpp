#include "forms/controls.h"

#include "base/exception.h"
#include "platform/files.h"
#include "ui/file_name.h"

void WriteWholeFile(const std::string& FileName, const std::string& Bytes) {
    // The program's one output writer: whole or not at all, an earlier file as it was after a failure.
    const std::string name = ui::FileSystemName(FileName);
    try {
        qmx::WriteWholeFile(name, Bytes, qmx::OutputAccess::Shared);
    } catch (const qmx::FileError& e) {
        // The message names the file with its folder: the user has to know where the program wrote.
        std::string cause = e.what();
        const std::string prefix = qmx::FileErrorText(e.What(), name, "");
        if (cause.starts_with(prefix)) cause.erase(0, prefix.size());
        throw Exception(qmx::FileErrorText(e.What(), ui::FullFileName(FileName), cause));
    }
}
