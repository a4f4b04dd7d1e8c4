// The POSIX half of the files: descriptors, O_TMPFILE where the file system has it, rename into place.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <random>
#include <utility>

#include "platform/files.h"

namespace qmx {

namespace {

std::string Cause(int Errno) { return std::strerror(Errno); }

[[noreturn]] void WriteFailed(const std::string& Name, int Errno) {
    throw FileError(FileError::Step::Write, Name, Cause(Errno));
}

FileIdentity IdentityOf(const struct stat& St) { return {uint64_t(St.st_dev), uint64_t(St.st_ino)}; }

// Read from /proc where the kernel shows it (Linux 4.7 and later): setting and restoring the mask would
// leave it 0 for a moment to any other thread that creates a file meanwhile.
mode_t CurrentUmask() {
    if (FILE* Status = std::fopen("/proc/self/status", "re")) {
        char Line[256];
        unsigned Mask = 0;
        bool Found = false;
        while (!Found && std::fgets(Line, sizeof Line, Status))
            Found = std::sscanf(Line, "Umask: %o", &Mask) == 1;
        std::fclose(Status);
        if (Found) return mode_t(Mask & 0777);
    }
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    return Mask;
}

// A fresh name for a link or a temporary file beside the target, from 12 random letters.
std::string FreshName() {
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::minstd_rand Next(std::random_device{}());
    std::string Name = ".qmx-";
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

// Gives the unnamed file open as Fd the name Name in the folder Home; false with errno set otherwise.
// Through /proc, as any user may; else by the descriptor itself, which needs privilege.
bool LinkUnnamed(int Fd, int Home, const std::string& Name) {
    const std::string Self = "/proc/self/fd/" + std::to_string(Fd);
    if (::linkat(AT_FDCWD, Self.c_str(), Home, Name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    const int Errno = errno;
    if (::linkat(Fd, "", Home, Name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (Errno == EEXIST) errno = EEXIST;
    return false;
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
    if (Fd >= 0 && ::fstat(Fd, &St) != 0)
        Errno = errno;
    else if (Fd >= 0 && S_ISDIR(St.st_mode))
        Errno = EISDIR;
    else if (Fd >= 0)
        Errno = 0;
    if (Errno != 0) {
        if (Fd >= 0) ::close(Fd);
        fCause = Cause(Errno);
        fError = FileErrorText(FileError::Step::Open, Name, fCause);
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

namespace {

constexpr int MaxLinks = 40;  // as the kernel allows in one path

class Descriptor {
public:
    explicit Descriptor(int Fd = -1) : fFd(Fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(Descriptor&& Other) noexcept : fFd(std::exchange(Other.fFd, -1)) {}
    Descriptor& operator=(Descriptor&& Other) noexcept {
        if (this != &Other) {
            Reset();
            fFd = std::exchange(Other.fFd, -1);
        }
        return *this;
    }
    int Get() const { return fFd; }
    void Reset() {
        if (fFd >= 0) ::close(fFd);
        fFd = -1;
    }

private:
    int fFd;
};

// Others may plant files in a folder that is world-writable and sticky (/tmp). There an entry is trusted
// only when we or the folder's owner own it: the kernel's protected-symlinks, -fifos and -regular rules,
// applied here whatever the system's settings say.
bool PlantedByAnother(int Folder, const struct stat& Entry) {
    struct stat F;
    if (::fstat(Folder, &F) != 0) return false;
    const bool Shared = (F.st_mode & S_ISVTX) && (F.st_mode & S_IWOTH);
    return Shared && Entry.st_uid != ::geteuid() && Entry.st_uid != F.st_uid;
}

// Resolves names one part at a time, as the kernel does, with the rules above applied to every link met
// on the way (in the folders of the name too, and in the links' own targets).
class Resolver {
public:
    explicit Resolver(const std::string& Name) : fName(Name) {}

    FileError Refuse(int Errno) const { return FileError(FileError::Step::Create, fName, Cause(Errno)); }
    FileError Refuse(const char* Why) const { return FileError(FileError::Step::Create, fName, Why); }

    // The folder Path designates, starting from At for a relative path; an O_PATH descriptor.
    Descriptor Folder(Descriptor At, const std::string& Path) {
        if (!Path.empty() && Path[0] == '/') At = OpenPath(AT_FDCWD, "/");
        std::deque<std::string> Parts = Split(Path);
        while (!Parts.empty()) {
            const std::string Part = std::move(Parts.front());
            Parts.pop_front();
            if (Part.empty() || Part == ".") continue;
            Descriptor Next = OpenPath(At.Get(), Part);
            struct stat St;
            if (::fstat(Next.Get(), &St) != 0) throw Refuse(errno);
            if (S_ISLNK(St.st_mode)) {
                const std::string Target = LinkTarget(At.Get(), Next.Get(), St);
                if (!Target.empty() && Target[0] == '/') At = OpenPath(AT_FDCWD, "/");
                auto More = Split(Target);
                Parts.insert(Parts.begin(), More.begin(), More.end());
                continue;
            }
            if (!S_ISDIR(St.st_mode)) throw Refuse(ENOTDIR);
            At = std::move(Next);
        }
        return At;
    }

    // The text of the link Link (in folder At), once the link rule allows following it.
    std::string LinkTarget(int At, int Link, const struct stat& St) {
        if (PlantedByAnother(At, St)) throw Refuse(ForeignLinkCause);
        if (++fLinks > MaxLinks) throw Refuse(ELOOP);
        // The kernel's own links (/proc) report no size: room for any path then.
        std::string Target(std::max<std::size_t>(std::size_t(St.st_size > 0 ? St.st_size : 0) + 1, 4097),
                           '\0');
        const ssize_t n = ::readlinkat(Link, "", Target.data(), Target.size());
        if (n < 0) throw Refuse(errno);
        if (std::size_t(n) == Target.size()) throw Refuse(ENAMETOOLONG);
        Target.resize(std::size_t(n));
        return Target;
    }

    Descriptor OpenPath(int At, const std::string& Part) const {
        Descriptor Fd(::openat(At, Part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (Fd.Get() < 0) throw Refuse(errno);
        return Fd;
    }

    static std::deque<std::string> Split(const std::string& Path) {
        std::deque<std::string> Parts;
        for (std::size_t At = 0; At <= Path.size();) {
            const std::size_t Slash = std::min(Path.find('/', At), Path.size());
            Parts.push_back(Path.substr(At, Slash - At));
            At = Slash + 1;
        }
        return Parts;
    }

private:
    const std::string& fName;
    int fLinks = 0;
};

// A name split at its last slash: the folder as given ("." when none) and the last part.
std::pair<std::string, std::string> SplitName(const std::string& Name) {
    const auto Slash = Name.find_last_of('/');
    if (Slash == std::string::npos) return {".", Name};
    return {Slash == 0 ? "/" : Name.substr(0, Slash), Name.substr(Slash + 1)};
}

bool OnProc(int Folder) {
    struct statfs Fs;
    return ::fstatfs(Folder, &Fs) == 0 && Fs.f_type == 0x9fa0;  // PROC_SUPER_MAGIC
}

}  // namespace

struct OutputFile::State {
    Descriptor Folder;  // OUT's own folder, where the temporary file is made and renamed
    std::string Leaf;   // OUT's last part in it
    int Fd = -1;
    bool InPlace = false;
    bool CutAtEnd = false;   // a regular file written in place: cut to what was written, then flushed
    bool Unnamed = false;    // an O_TMPFILE, linked in at the end
    bool New = false;        // OUT did not exist when opened: an unnamed file is linked in as OUT itself
    std::string TempName;    // the named temporary file in Folder, removed unless committed
    mode_t FinalMode = 0;    // given to the file just before it takes the name
    bool KeepOwner = false;  // a replaced file's owner and group, where we may give them
    uid_t Owner = 0;
    gid_t Group = 0;
};

OutputFile::OutputFile() = default;

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::InPlace() const { return fState && fState->InPlace; }

OutputFile::OpenResult OutputFile::Open(const std::string& Name, OutputAccess Access,
                                        const FileIdentity* InFile) {
    Discard();
    fName = Name;
    auto S = std::make_unique<State>();
    Resolver Walk(Name);
    if (Name.empty()) throw Walk.Refuse(ENOENT);

    // Every part of the name is opened once, without following links; a link is followed by hand, and
    // only when the link rule allows it. What is judged below is then what is opened or replaced.
    auto [FolderPath, Leaf] = SplitName(Name);
    S->Folder = Walk.Folder(Descriptor(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)), FolderPath);
    S->Leaf = Leaf.empty() ? "." : Leaf;

    Descriptor Dir(::dup(S->Folder.Get()));
    std::string Part = S->Leaf;
    struct stat Target;
    bool Exists = true, Magic = false;
    Descriptor Entry;
    for (;;) {
        Entry = Descriptor(::openat(Dir.Get(), Part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (Entry.Get() < 0) {
            if (errno != ENOENT) throw Walk.Refuse(errno);
            Exists = false;  // a new name, or a link to one
            break;
        }
        if (::fstat(Entry.Get(), &Target) != 0) throw Walk.Refuse(errno);
        if (!S_ISLNK(Target.st_mode)) break;
        if (OnProc(Dir.Get())) {
            // /proc/self/fd/N and its kin (/dev/stdout, /dev/fd/N lead there) name an open file, not a
            // path: only the kernel follows them, and what they name is written in place, never replaced.
            if (PlantedByAnother(Dir.Get(), Target)) throw Walk.Refuse(ForeignLinkCause);
            Magic = true;
            if (::fstatat(Dir.Get(), Part.c_str(), &Target, 0) != 0) throw Walk.Refuse(errno);
            break;
        }
        const std::string Text = Walk.LinkTarget(Dir.Get(), Entry.Get(), Target);
        auto [LinkFolder, LinkLeaf] = SplitName(Text);
        Dir = Walk.Folder(std::move(Dir), LinkFolder);
        Part = LinkLeaf.empty() ? "." : LinkLeaf;
    }

    if (Exists && InFile && IdentityOf(Target) == *InFile) return OpenResult::IsTheInFile;
    if (Exists && S_ISDIR(Target.st_mode)) throw Walk.Refuse(EISDIR);
    if (Exists && !Magic && PlantedByAnother(Dir.Get(), Target)) throw Walk.Refuse(ForeignFileCause);

    if (Exists && (Magic || !S_ISREG(Target.st_mode))) {
        // Not ours to replace: written in place. Non-blocking, so a FIFO without a reader is refused
        // rather than waited on for ever; the file opened must be the one judged. A regular file behind
        // an open file's link is written from its start and cut to what was written.
        const int Fd = ::openat(Dir.Get(), Part.c_str(),
                                O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | (Magic ? 0 : O_NOFOLLOW));
        if (Fd < 0) {
            if (errno == ENXIO && S_ISFIFO(Target.st_mode)) throw Walk.Refuse(NoReaderCause);
            throw Walk.Refuse(errno);
        }
        struct stat Opened;
        if (::fstat(Fd, &Opened) != 0 || IdentityOf(Opened) != IdentityOf(Target)) {
            ::close(Fd);
            throw Walk.Refuse(ReplacedCause);
        }
        ::fcntl(Fd, F_SETFL, ::fcntl(Fd, F_GETFL) & ~O_NONBLOCK);
        S->Fd = Fd;
        S->InPlace = true;
        S->CutAtEnd = S_ISREG(Opened.st_mode);
        S->Folder.Reset();
        fState = std::move(S);
        return OpenResult::Opened;
    }

    // A file its owner has made read-only is not replaced behind their back.
    if (Exists && ::faccessat(Dir.Get(), Part.c_str(), W_OK, AT_EACCESS) != 0) throw Walk.Refuse(errno);
    if (Exists) {
        S->FinalMode = Target.st_mode & 07777;
        S->KeepOwner = true;
        S->Owner = Target.st_uid;
        S->Group = Target.st_gid;
    } else {
        S->FinalMode = Access == OutputAccess::Private ? 0600 : 0666 & ~CurrentUmask();
        S->New = true;
    }

    const int Home = S->Folder.Get();
    S->Fd = ::openat(Home, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    S->Unnamed = S->Fd >= 0;
    if (S->Fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) throw Walk.Refuse(errno);
    for (int Attempt = 0; S->Fd < 0; ++Attempt) {
        // The file system has no unnamed files: a named one, removed on every failure.
        S->TempName = FreshName();
        S->Fd =
            ::openat(Home, S->TempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (S->Fd < 0 && (errno != EEXIST || Attempt >= 100)) {
            S->TempName.clear();
            throw Walk.Refuse(errno);
        }
    }
    fState = std::move(S);
    return OpenResult::Opened;
}

void OutputFile::Write(const void* Buffer, std::size_t Size) {
    if (!WriteAllTo(fState->Fd, Buffer, Size)) WriteFailed(fName, errno);
}

void OutputFile::Settle() {
    State& S = *fState;
    // The owner first: a change of owner clears the set-ID bits that the mode then gives back. Where
    // the owner cannot be given (we are not root), the group still can be by a member of it.
    if (S.KeepOwner && ::fchown(S.Fd, S.Owner, S.Group) != 0) (void)::fchown(S.Fd, uid_t(-1), S.Group);
    if (::fchmod(S.Fd, S.FinalMode) != 0) WriteFailed(fName, errno);
    if (::fsync(S.Fd) != 0) WriteFailed(fName, errno);
}

void OutputFile::Close() {
    // An unnamed file stays open until Rename links it in: its descriptor is all that names it.
    if (fState->Unnamed) return;
    const int Fd = fState->Fd;
    if (fState->CutAtEnd) {
        const off_t Written = ::lseek(Fd, 0, SEEK_CUR);
        if (Written < 0 || ::ftruncate(Fd, Written) != 0 || ::fsync(Fd) != 0) WriteFailed(fName, errno);
    }
    fState->Fd = -1;
    if (::close(Fd) != 0 && errno != EINTR) WriteFailed(fName, errno);
}

void OutputFile::Rename() {
    State& S = *fState;
    const int Home = S.Folder.Get();
    // An unnamed file takes a new OUT's name at once: until then nothing of it can be seen, after it the
    // file is whole. OUT that exists cannot be replaced by a link; the file gets a fresh name of its own
    // just before the rename, and only a run killed between the two leaves it there.
    bool Linked = false;
    if (S.Unnamed && S.New) {
        Linked = LinkUnnamed(S.Fd, Home, S.Leaf);
        // OUT made meanwhile, or a link to a missing file: replaced as any OUT is.
        if (!Linked && errno != EEXIST) WriteFailed(fName, errno);
    }
    for (int Attempt = 0; S.Unnamed && !Linked && S.TempName.empty(); ++Attempt) {
        std::string Fresh = FreshName();
        if (LinkUnnamed(S.Fd, Home, Fresh))
            S.TempName = std::move(Fresh);
        else if (errno != EEXIST || Attempt >= 100)
            WriteFailed(fName, errno);
    }
    if (!Linked && ::renameat(Home, S.TempName.c_str(), Home, S.Leaf.c_str()) != 0) WriteFailed(fName, errno);
    S.TempName.clear();
    if (S.Unnamed) {
        // Its bytes went to disk with fsync before it took a name: a late error of close loses none.
        (void)::close(S.Fd);
        S.Fd = -1;
    }
    // The new name is on disk once its folder is.
    const int FolderFd = ::openat(Home, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FolderFd >= 0) {
        (void)::fsync(FolderFd);
        ::close(FolderFd);
    }
}

void OutputFile::Discard() {
    if (!fState) return;
    if (fState->Fd >= 0) ::close(fState->Fd);
    if (!fState->TempName.empty()) ::unlinkat(fState->Folder.Get(), fState->TempName.c_str(), 0);
    fState.reset();
}

}  // namespace qmx
