// The POSIX half of the files: descriptors, O_TMPFILE where the file system has it, rename into place.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/files.h"

namespace qmx {

namespace {

std::string Cause(int Errno) { return std::strerror(Errno); }

FileIdentity IdentityOf(const struct stat& St) { return {uint64_t(St.st_dev), uint64_t(St.st_ino)}; }

// The folder of a name as given, without resolving anything: the part before the last slash.
std::string FolderOf(const std::string& Name) {
    const auto Slash = Name.find_last_of('/');
    if (Slash == std::string::npos) return ".";
    if (Slash == 0) return "/";
    return Name.substr(0, Slash);
}

// Read from /proc where the kernel shows it (Linux 4.7 and later): setting and restoring the mask would
// leave it 0 for a moment to any other thread that creates a file meanwhile.
mode_t CurrentUmask() {
    if (FILE* Status = std::fopen("/proc/self/status", "re")) {
        char Line[256];
        unsigned Mask = 0;
        bool Found = false;
        while (!Found && std::fgets(Line, sizeof Line, Status)) Found = std::sscanf(Line, "Umask: %o", &Mask) == 1;
        std::fclose(Status);
        if (Found) return mode_t(Mask & 0777);
    }
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    return Mask;
}

// The kernel's protected-symlinks rule: in a sticky world-writable folder a link is followed only by its
// owner, or when the folder's owner owns the link too.
bool IsForeignLinkInStickyFolder(const std::string& Name, const struct stat& Link) {
    struct stat Folder;
    if (::stat(FolderOf(Name).c_str(), &Folder) != 0) return false;
    const bool Sticky = (Folder.st_mode & S_ISVTX) && (Folder.st_mode & S_IWOTH);
    return Sticky && Link.st_uid != ::geteuid() && Link.st_uid != Folder.st_uid;
}

// A fresh name in Folder for a link or a temporary file, from 12 random letters.
std::string FreshName(const std::string& Folder) {
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::minstd_rand Next(std::random_device{}());
    std::string Name = Folder + "/.qmx-";
    for (int i = 0; i < 12; ++i) Name.push_back(Letters[Next() % (sizeof Letters - 1)]);
    return Name;
}

bool WriteAllTo(int Fd, const void* Buffer, std::size_t Size) {
    auto p = static_cast<const char*>(Buffer);
    while (Size > 0) {
        const ssize_t n = ::write(Fd, p, Size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        Size -= std::size_t(n);
    }
    return true;
}

}  // namespace

bool IdentityOf(const std::string& Name, FileIdentity& Identity) {
    struct stat St;
    if (::stat(Name.c_str(), &St) != 0) return false;
    Identity = IdentityOf(St);
    return true;
}

// ---- in file ------------------------------------------------------------------------------------------

InFile::~InFile() {
    if (fOwned && fHandle >= 0) ::close(int(fHandle));
}

bool InFile::Open(const std::string& Name) {
    fName = Name;
    const int Fd = ::open(Name.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat St;
    int Errno = errno;
    if (Fd >= 0 && ::fstat(Fd, &St) != 0) Errno = errno;
    else if (Fd >= 0 && S_ISDIR(St.st_mode)) Errno = EISDIR;
    else if (Fd >= 0) Errno = 0;
    if (Errno != 0) {
        if (Fd >= 0) ::close(Fd);
        fError = FileErrorText(FileError::Step::Open, Name, Cause(Errno));
        return false;
    }
    fHandle = Fd;
    fOwned = true;
    fSize = S_ISREG(St.st_mode) ? uint64_t(St.st_size) : 0;
    fIdentity = IdentityOf(St);
    return true;
}

void InFile::OpenStandardInput() {
    fName = "stdin";
    fHandle = STDIN_FILENO;
    fOwned = false;
    struct stat St;
    if (::fstat(STDIN_FILENO, &St) == 0) {
        fSize = S_ISREG(St.st_mode) ? uint64_t(St.st_size) : 0;
        fIdentity = IdentityOf(St);
    }
}

std::size_t InFile::ReadFull(void* Buffer, std::size_t Size) {
    // A short read is not the end of the file everywhere (pipes, signals), and every chunk but the
    // last must be whole for the chaining to run on across chunks: read until full or at the end.
    auto p = static_cast<char*>(Buffer);
    std::size_t Got = 0;
    while (Got < Size) {
        const ssize_t n = ::read(int(fHandle), p + Got, Size - Got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(FileError::Step::Read, fName, Cause(errno));
        }
        Got += std::size_t(n);
    }
    return Got;
}

// ---- output file --------------------------------------------------------------------------------------

struct OutputFile::State {
    int Fd = -1;
    bool InPlace = false;
    bool Unnamed = false;   // an O_TMPFILE, linked in at the end
    std::string TempName;   // the named temporary file, removed unless committed
    mode_t FinalMode = 0;   // given to the file just before it takes the name
    bool KeepOwner = false;  // a replaced file's owner and group, where we may give them
    uid_t Owner = 0;
    gid_t Group = 0;
};

OutputFile::OutputFile() = default;

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::InPlace() const { return fState && fState->InPlace; }

OutputFile::OpenResult OutputFile::Open(const std::string& Name, OutputAccess Access, const FileIdentity* InFile) {
    Discard();
    fName = Name;
    auto S = std::make_unique<State>();
    const auto Refuse = [&](int Errno) { return FileError(FileError::Step::Create, Name, Cause(Errno)); };

    struct stat Link;
    if (::lstat(Name.c_str(), &Link) == 0 && S_ISLNK(Link.st_mode) && IsForeignLinkInStickyFolder(Name, Link))
        throw FileError(FileError::Step::Create, Name, ForeignLinkCause);

    struct stat Target;
    const bool Exists = ::stat(Name.c_str(), &Target) == 0;
    if (!Exists && errno != ENOENT) throw Refuse(errno);
    if (Exists && InFile && IdentityOf(Target) == *InFile) return OpenResult::IsTheInFile;
    if (Exists && S_ISDIR(Target.st_mode)) throw Refuse(EISDIR);

    if (Exists && !S_ISREG(Target.st_mode)) {
        // Not ours to replace: written in place. Non-blocking, so a FIFO without a reader is refused
        // rather than waited on for ever.
        const int Fd = ::open(Name.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (Fd < 0) {
            if (errno == ENXIO && S_ISFIFO(Target.st_mode))
                throw FileError(FileError::Step::Create, Name, NoReaderCause);
            throw Refuse(errno);
        }
        struct stat Opened;
        if (::fstat(Fd, &Opened) != 0 || S_ISREG(Opened.st_mode) || S_ISDIR(Opened.st_mode)) {
            // Swapped for another kind of file since the check: not written in place.
            ::close(Fd);
            throw Refuse(EAGAIN);
        }
        if (InFile && IdentityOf(Opened) == *InFile) {
            ::close(Fd);
            return OpenResult::IsTheInFile;
        }
        ::fcntl(Fd, F_SETFL, ::fcntl(Fd, F_GETFL) & ~O_NONBLOCK);
        S->Fd = Fd;
        S->InPlace = true;
        fState = std::move(S);
        return OpenResult::Opened;
    }

    // A file its owner has made read-only is not replaced behind their back.
    if (Exists && ::faccessat(AT_FDCWD, Name.c_str(), W_OK, AT_EACCESS) != 0) throw Refuse(errno);
    if (Exists) {
        S->FinalMode = Target.st_mode & 07777;
        S->KeepOwner = true;
        S->Owner = Target.st_uid;
        S->Group = Target.st_gid;
    } else {
        S->FinalMode = Access == OutputAccess::Private ? 0600 : 0666 & ~CurrentUmask();
    }

    const std::string Folder = FolderOf(Name);
    S->Fd = ::open(Folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    S->Unnamed = S->Fd >= 0;
    if (S->Fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) throw Refuse(errno);
    for (int Attempt = 0; S->Fd < 0; ++Attempt) {
        // The file system has no unnamed files: a named one, removed on every failure.
        S->TempName = FreshName(Folder);
        S->Fd = ::open(S->TempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (S->Fd < 0 && (errno != EEXIST || Attempt >= 100)) {
            S->TempName.clear();
            throw Refuse(errno);
        }
    }
    fState = std::move(S);
    return OpenResult::Opened;
}

void OutputFile::Write(const void* Buffer, std::size_t Size) {
    if (!WriteAllTo(fState->Fd, Buffer, Size)) throw FileError(FileError::Step::Write, fName, Cause(errno));
}

void OutputFile::Commit() {
    State& S = *fState;
    const auto Fail = [&](int Errno) {
        Discard();
        throw FileError(FileError::Step::Write, fName, Cause(Errno));
    };
    if (S.InPlace) {
        const int Fd = S.Fd;
        S.Fd = -1;
        if (::close(Fd) != 0 && errno != EINTR) Fail(errno);
        fState.reset();
        return;
    }
    // The owner first: a change of owner clears the set-ID bits that the mode then gives back.
    if (S.KeepOwner) (void)::fchown(S.Fd, S.Owner, S.Group);
    if (::fchmod(S.Fd, S.FinalMode) != 0) Fail(errno);
    if (::fsync(S.Fd) != 0) Fail(errno);
    if (S.Unnamed) {
        // An unnamed file gets a name of its own first; rename then puts it over the target at once.
        const std::string Self = "/proc/self/fd/" + std::to_string(S.Fd);
        for (int Attempt = 0; S.TempName.empty(); ++Attempt) {
            std::string Fresh = FreshName(FolderOf(fName));
            if (::linkat(AT_FDCWD, Self.c_str(), AT_FDCWD, Fresh.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
                ::linkat(S.Fd, "", AT_FDCWD, Fresh.c_str(), AT_EMPTY_PATH) == 0)
                S.TempName = std::move(Fresh);
            else if (errno != EEXIST || Attempt >= 100)
                Fail(errno);
        }
    }
    const int Fd = S.Fd;
    S.Fd = -1;
    if (::close(Fd) != 0 && errno != EINTR) Fail(errno);
    if (::rename(S.TempName.c_str(), fName.c_str()) != 0) Fail(errno);
    S.TempName.clear();
    // The new name is on disk once its folder is.
    const int FolderFd = ::open(FolderOf(fName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FolderFd >= 0) {
        (void)::fsync(FolderFd);
        ::close(FolderFd);
    }
    fState.reset();
}

void OutputFile::Discard() {
    if (!fState) return;
    if (fState->Fd >= 0) ::close(fState->Fd);
    if (!fState->TempName.empty()) ::unlink(fState->TempName.c_str());
    fState.reset();
}

}  // namespace qmx
