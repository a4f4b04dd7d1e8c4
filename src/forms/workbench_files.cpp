/*
 * Turns the outcome of a file operation into the one result type the form understands. When the
 * encryption header is present at compile time, all three commands forward to the workbench
 * functions and From translates their results. Otherwise the two cipher commands answer with a
 * fixed error, while hashing still works through a local version built on HashText.
 */
#include "forms/workbench_files.h"

#include <fstream>

#include "engines/exception.h"
#include "workbench/file_hash.h"

#if __has_include("workbench/file_crypt.h")
#include "workbench/file_crypt.h"
#define QMX_HAVE_FILE_CRYPT 1
#endif

namespace {

#ifdef QMX_HAVE_FILE_CRYPT
TFileCommandResult From(const FileResult& Result) {
    TFileCommandResult out;
    out.Ok = Result.Ok();
    out.IoError = Result.Status == FileStatus::IoError;
    out.Message = Result.Message;
    out.Text = Result.Text;
    // The form has its own Focus enum, so each value is mapped by name; a value not listed here
    // would leave the default, None.
    switch (Result.Focus) {
        case FileFocus::None: out.FocusOn = TFileCommandResult::Focus::None; break;
        case FileFocus::InFile: out.FocusOn = TFileCommandResult::Focus::InFile; break;
        case FileFocus::OutFile: out.FocusOn = TFileCommandResult::Focus::OutFile; break;
        case FileFocus::OutFileSelected: out.FocusOn = TFileCommandResult::Focus::OutFileSelected; break;
    }
    return out;
}
#else
TFileCommandResult NotInThisBuild() {
    TFileCommandResult out;
    // Marked as an input/output error so that the form uses its error box.
    out.IoError = true;
    out.Message = "File encryption is not part of this build";
    return out;
}
#endif

}  // namespace

bool FileEncryptionAvailable() {
#ifdef QMX_HAVE_FILE_CRYPT
    return true;
#else
    return false;
#endif
}

#ifdef QMX_HAVE_FILE_CRYPT

TFileCommandResult EncryptFileCommand(TDCP_blockcipher& Cipher, const std::string& Passphrase, const std::string& InName,
                                      const std::string& OutName) {
    return From(EncryptFile(Cipher, Passphrase, InName, OutName));
}

TFileCommandResult DecryptFileCommand(TDCP_blockcipher& Cipher, const std::string& Passphrase, const std::string& InName,
                                      const std::string& OutName) {
    return From(DecryptFile(Cipher, Passphrase, InName, OutName));
}

TFileCommandResult HashFileCommand(TDCP_hash& Hash, const std::string& InName) { return From(HashFile(Hash, InName)); }

#else

TFileCommandResult EncryptFileCommand(TDCP_blockcipher&, const std::string&, const std::string&, const std::string&) {
    return NotInThisBuild();
}

TFileCommandResult DecryptFileCommand(TDCP_blockcipher&, const std::string&, const std::string&, const std::string&) {
    return NotInThisBuild();
}

TFileCommandResult HashFileCommand(TDCP_hash& Hash, const std::string& InName) {
    TFileCommandResult out;
    if (InName.empty()) {
        out.Message = "Please enter a in filename";
        out.FocusOn = TFileCommandResult::Focus::InFile;
        return out;
    }
    // Binary mode, because translated line ends on Windows would change the digest.
    std::ifstream in(InName, std::ios::binary);
    if (!in) {
        // IoError stays false here, so a file that cannot be opened gives an information box,
        // unlike a failure during hashing below.
        out.Message = "Unable to open file";
        return out;
    }
    try {
        out.Text = HashText(Hash, in);
        // Reached only after HashText returns: if it throws, Ok stays false and Text empty.
        // Exceptions of other types pass through to the caller.
        out.Ok = true;
    } catch (const Exception& e) {
        out.IoError = true;
        out.Message = e.what();
    }
    return out;
}

#endif
