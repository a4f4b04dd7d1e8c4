#include "platform/files.h"

namespace qmx {

std::string FileErrorText(FileError::Step What, const std::string& Name, const std::string& Cause) {
    // Indexed by Step, so the order must match the enum: Write is 3, "Cannot write file".
    static const char* const Actions[] = {"Cannot open file", "Cannot read file", "Cannot create file",
                                          "Cannot write file"};
    return std::string(Actions[int(What)]) + " \"" + Name + "\": " + Cause;
}

FileError::FileError(Step What, const std::string& Name, const std::string& Cause)
    : Exception(FileErrorText(What, Name, Cause)), fStep(What), fCause(Cause) {}

void OutputFile::Commit() {
    try {
        if (!InPlace()) Settle();
        Close();
        if (!InPlace()) Rename();
    } catch (const FileError&) {
        Discard();
        throw;
    }
    // Closed, and the target has the new bytes: nothing is left to drop, the state goes.
    Discard();
}

void WriteWholeFile(const std::string& Name, const std::string& Bytes, OutputAccess Access) {
    OutputFile Out;
    Out.Open(Name, Access);
    Out.Write(Bytes.data(), Bytes.size());
    Out.Commit();
}

void WriteWholeFile(const std::string& Name, const std::string& Bytes, OutputAccess Access,
                    const std::string& ShownName) {
    try {
        WriteWholeFile(Name, Bytes, Access);
    } catch (const FileError& e) {
        // The text is fixed at construction, so a new error is made with the same step and cause.
        throw FileError(e.What(), ShownName, e.Cause());
    }
}

}  // namespace qmx
