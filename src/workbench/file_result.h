// What a workbench file command reports: the message the form shows in its information box (or the
// tool prints), and for hashing the result text. The status tells the form which box to focus.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qmx::workbench {

enum class FileStatus {
    Done,             // "File encrypted", "File decrypted", or a hash text in Text
    NoInName,         // "Please enter an in filename" / "Please enter a in filename"
    NoOutName,        // "Please enter an out filename"
    SameFile,         // "The out filename must be different from the in filename"
    CannotOpenIn,     // "Unable to open the in file" / "Unable to open file"
    CannotOpenOut,    // the out file cannot be created: "Cannot create file "OUT": cause"
    WrongPassphrase,  // "Incorrect passphrase": the out file exists and is empty
    IoError,          // read or write failure, or an encrypted file shorter than its check block;
                      // Message names the file and the cause, and the out file is as it was
};

struct FileResult {
    FileStatus Status = FileStatus::Done;
    std::string Message;
    std::string Text;  // hashing only: "$" and the digest in upper-case hexadecimal
    // CannotOpenIn only: "Cannot open file "IN": cause", for a user who is told more than the form's
    // words (the command-line tool).
    std::string Cause{};

    bool Ok() const { return Status == FileStatus::Done; }
    // The failure as the tool tells it: the cause where there is one, else the form's words.
    const std::string& Explanation() const { return Cause.empty() ? Message : Cause; }
};

// Called after every chunk with the bytes of the in file processed so far and its size.
using FileProgress = std::function<void(uint64_t Done, uint64_t Total)>;

}  // namespace qmx::workbench
