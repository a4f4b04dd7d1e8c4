// Files of the program: the in file that commands read, and the one output writer every output goes
// through (workbench files, qmxcrypt, the request form's files, FTP downloads).
//
// An output is written whole or not at all. A regular file (or a new name) gets a temporary file in the
// target's folder, private while it is written, that is flushed to disk and then renamed over the name as
// given; only then is the write a success, and after any failure the target is as it was. A symbolic link
// given as the name is replaced by the new file, its target left alone. A target that exists and is not
// a regular file (a FIFO, a terminal, a device) is written in place, never replaced; so is the open file
// a name like /proc/self/fd/N, /dev/fd/N or /dev/stdout stands for, whatever it is (a regular file is
// written from its start and cut to what was written).
//
// Every failure is a FileError whose text names the file and the cause, built here from the platform's
// cause text, so every caller shows the same words.
//
// Names are bytes as they are on Linux and UTF-8 on Windows (base/utf16.h), where the W calls take them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/exception.h"

namespace qmx {

// Which file a name designates, whatever the name: the volume (device) and the file's index (inode) on it.
struct FileIdentity {
    uint64_t Volume = 0;
    uint64_t Index = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file Name designates (links followed); false when there is none to be had.
bool IdentityOf(const std::string& Name, FileIdentity& Identity);

class FileError : public Exception {
public:
    enum class Step {
        Open,    // "Cannot open file": an in file
        Read,    // "Cannot read file"
        Create,  // "Cannot create file": an output refused or not created; nothing was written
        Write,   // "Cannot write file": writing, flushing or putting the output in place
    };
    FileError(Step What, const std::string& Name, const std::string& Cause);
    Step What() const { return fStep; }
    // The cause alone, without the step and the name.
    const std::string& Cause() const { return fCause; }

private:
    Step fStep;
    std::string fCause;
};

// "Cannot create file "NAME": CAUSE" and its kin.
std::string FileErrorText(FileError::Step What, const std::string& Name, const std::string& Cause);

// Causes the portable rules give; the platform's own error texts give the others.
inline constexpr const char* ForeignLinkCause =
    "a symbolic link owned by another user in a world-writable sticky folder";
inline constexpr const char* ForeignFileCause =
    "a file owned by another user in a world-writable sticky folder";
inline constexpr const char* NoReaderCause = "nothing is reading from it";
inline constexpr const char* ReplacedCause = "it was replaced while being opened";

class InFile {
public:
    InFile() = default;
    ~InFile();
    InFile(const InFile&) = delete;
    InFile& operator=(const InFile&) = delete;

    // Opens an existing file that is not a folder for reading; false with Error() set otherwise.
    bool Open(const std::string& Name);
    // The program's standard input, named "stdin" in messages.
    void OpenStandardInput();
    // Fills Buffer with up to Size bytes, fewer only at the end of the file; throws FileError (Read).
    std::size_t ReadFull(void* Buffer, std::size_t Size);
    // The size of a regular file when opened, 0 for anything else.
    uint64_t Size() const { return fSize; }
    FileIdentity Identity() const { return fIdentity; }
    const std::string& Name() const { return fName; }
    // "Cannot open file "NAME": CAUSE" after a failed Open.
    const std::string& Error() const { return fError; }
    // The cause alone, for a message that names the file as the user gave it.
    const std::string& ErrorCause() const { return fCause; }

private:
    std::intptr_t fHandle = -1;  // descriptor or handle
    bool fOwned = false;         // closed here (stdin is not)
    std::string fName, fError, fCause;
    uint64_t fSize = 0;
    FileIdentity fIdentity;
};

// The mode a new output file is created with. A file that is replaced keeps its own.
enum class OutputAccess {
    Shared,   // as the user's defaults give (the umask): encrypted data, request files, downloads
    Private,  // the owner alone: decrypted data
};

class OutputFile {
public:
    enum class OpenResult { Opened, IsTheInFile };

    OutputFile();
    // Discards an output not committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Starts the output for Name. IsTheInFile, with nothing created, when Name designates the file of
    // identity InFile (through any name or link). Throws FileError (Create) when the output cannot be
    // started: a folder, a missing folder, no permission, a FIFO that nobody reads, or, in a world-writable
    // sticky folder, a symbolic link anywhere in the name or an existing target owned by another user (the
    // rules the kernel applies to following links and to opening FIFOs and files there, whatever its
    // settings). The file written in place is the very one judged; a target swapped meanwhile is refused.
    OpenResult Open(const std::string& Name, OutputAccess Access, const FileIdentity* InFile = nullptr);
    // Writes all Size bytes; throws FileError (Write).
    void Write(const void* Buffer, std::size_t Size);
    // Puts the output in place: flushed to disk and renamed over the name, or closed when written in
    // place. Throws FileError (Write); the target is then as it was.
    void Commit();
    // Drops the output: the temporary file goes, the target stays as it was.
    void Discard();
    // True when the target is written in place (a FIFO, a terminal, a device, an open file's link).
    bool InPlace() const;
    const std::string& Name() const { return fName; }

private:
    // The platform's steps of Commit; each throws FileError (Write), and Commit then discards the output.
    void Settle();  // a temporary file: owner and mode given, bytes on disk
    void Close();
    void Rename();  // the temporary file put over the name (an unnamed one linked in), the name on disk

    struct State;  // the platform's handles and names
    std::unique_ptr<State> fState;
    std::string fName;
};

// Writes Bytes to Name whole or not at all; throws FileError.
void WriteWholeFile(const std::string& Name, const std::string& Bytes, OutputAccess Access);
// The same for a file the user named in a form: a failure names the file as ShownName, the name with its
// folder as the user reads it, since the user has to know where the program wrote.
void WriteWholeFile(const std::string& Name, const std::string& Bytes, OutputAccess Access,
                    const std::string& ShownName);

}  // namespace qmx
