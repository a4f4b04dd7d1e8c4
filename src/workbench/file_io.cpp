#include "workbench/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qmx {

namespace {

bool SameFile(const struct stat& st, const InFile& In) {
    return st.st_dev == In.Device() && st.st_ino == In.Inode();
}

}  // namespace

std::string IoErrorText(const std::string& Action, const std::string& Name, int Errno) {
    return Action + " \"" + Name + "\": " + std::strerror(Errno);
}

InFile::~InFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool InFile::Open(const std::string& Name) {
    const int fd = ::open(Name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    name_ = Name;
    size_ = S_ISREG(st.st_mode) ? uint64_t(st.st_size) : 0;
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    return true;
}

std::size_t InFile::ReadFull(void* Buffer, std::size_t Size) {
    // A short read is not the end of the file everywhere (pipes, signals), and every chunk but the
    // last must be whole for the chaining to run on across chunks: read until full or at the end.
    auto p = static_cast<char*>(Buffer);
    std::size_t Got = 0;
    while (Got < Size) {
        const ssize_t n = ::read(fd_, p + Got, Size - Got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileIoError(IoErrorText("Unable to read the in file", name_, errno));
        }
        Got += std::size_t(n);
    }
    return Got;
}

OutFile::~OutFile() {
    if (fd_ >= 0) ::close(fd_);
}

OutFile::OpenResult OutFile::Open(const std::string& Name, const InFile& In) {
    struct stat st;
    if (::stat(Name.c_str(), &st) == 0 && SameFile(st, In)) return OpenResult::IsTheInFile;
    // No O_TRUNC: the file is emptied only once it is known not to be the in file, so a link swapped
    // in between the check above and the open cannot empty the in file either.
    const int fd = ::open(Name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return OpenResult::Failed;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return OpenResult::Failed;
    }
    if (SameFile(st, In)) {
        ::close(fd);
        return OpenResult::IsTheInFile;
    }
    if (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return OpenResult::Failed;
    }
    fd_ = fd;
    name_ = Name;
    regular_ = S_ISREG(st.st_mode);
    return OpenResult::Opened;
}

void OutFile::WriteAll(const void* Buffer, std::size_t Size) {
    auto p = static_cast<const char*>(Buffer);
    while (Size > 0) {
        const ssize_t n = ::write(fd_, p, Size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileIoError(IoErrorText("Unable to write the out file", name_, errno));
        }
        p += n;
        Size -= std::size_t(n);
    }
}

void OutFile::Close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        throw FileIoError(IoErrorText("Unable to write the out file", name_, errno));
}

void OutFile::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (regular_) ::unlink(name_.c_str());
    regular_ = false;
}

}  // namespace qmx
