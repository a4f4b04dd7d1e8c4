// POSIX file access for the workbench's file commands: whole-chunk reads, complete writes, and the
// identity check that keeps an out file from being the in file under another name.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace qmx {

// A read or write that failed after the files were opened; the text names the file and the cause.
class FileIoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InFile {
public:
    InFile() = default;
    ~InFile();
    InFile(const InFile&) = delete;
    InFile& operator=(const InFile&) = delete;

    // Opens an existing file that is not a directory for reading.
    bool Open(const std::string& Name);
    // Fills Buffer with up to Size bytes, fewer only at the end of the file; throws FileIoError.
    std::size_t ReadFull(void* Buffer, std::size_t Size);
    uint64_t Size() const { return size_; }
    dev_t Device() const { return dev_; }
    ino_t Inode() const { return ino_; }
    const std::string& Name() const { return name_; }

private:
    int fd_ = -1;
    std::string name_;
    uint64_t size_ = 0;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

class OutFile {
public:
    enum class OpenResult { Opened, Failed, IsTheInFile };

    OutFile() = default;
    // Closes without reporting; a file not closed through Close() is an incomplete one.
    ~OutFile();
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;

    // Creates the file or empties it, unless it is the in file under another name (letter case on a
    // case-insensitive file system, another path, a symbolic or a hard link). The file is compared
    // by device and inode both before it is opened and once it is open, and emptied only after that.
    OpenResult Open(const std::string& Name, const InFile& In);
    // Writes all Size bytes; throws FileIoError.
    void WriteAll(const void* Buffer, std::size_t Size);
    // Closes the file, reporting a failure of the last writes; throws FileIoError.
    void Close();
    // Closes the file if open and removes it when it is a regular file, so that no incomplete
    // output remains (a device such as /dev/null is left alone).
    void Discard();

private:
    int fd_ = -1;
    std::string name_;
    bool regular_ = false;
};

// "Unable to read <what> "<name>": <errno text>" and its kin.
std::string IoErrorText(const std::string& Action, const std::string& Name, int Errno);

}  // namespace qmx
