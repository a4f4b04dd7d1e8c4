#include "platform/files.h"

namespace qmx {

std::string FileErrorText(FileError::Step What, const std::string& Name, const std::string& Cause) {
    static const char* const Actions[] = {"Cannot open file", "Cannot read file", "Cannot create file",
                                          "Cannot write file"};
    return std::string(Actions[int(What)]) + " \"" + Name + "\": " + Cause;
}

FileError::FileError(Step What, const std::string& Name, const std::string& Cause)
    : std::runtime_error(FileErrorText(What, Name, Cause)), fStep(What) {}

void WriteWholeFile(const std::string& Name, const std::string& Bytes, OutputAccess Access) {
    OutputFile Out;
    Out.Open(Name, Access);
    Out.Write(Bytes.data(), Bytes.size());
    Out.Commit();
}

}  // namespace qmx
