// The Win32 half of the files: handles, binary I/O through ReadFile and WriteFile, a temporary file beside
// the target put in place with MoveFileExW. Names are UTF-8 here and UTF-16 in the W calls, so every
// name Windows allows reaches the file system as given; nothing passes through the ANSI code page, whose
// best fit would turn one name into another ("Łódź" into "Lódz", U+FF0F into "/").
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "base/utf16.h"
#include "platform/files.h"

namespace qmx {

namespace {

// The errors a user meets most say what the POSIX half says for them, so messages read the same on
// both systems; the rest take Windows' own text.
std::string Cause(DWORD Error) {
    static const struct {
        DWORD Error;
        int Errno;
    } Same[] = {
        {ERROR_FILE_NOT_FOUND, ENOENT},
        {ERROR_PATH_NOT_FOUND, ENOENT},
        {ERROR_INVALID_NAME, ENOENT},
        {ERROR_ACCESS_DENIED, EACCES},
        {ERROR_SHARING_VIOLATION, EACCES},
        {ERROR_LOCK_VIOLATION, EACCES},
        {ERROR_WRITE_PROTECT, EROFS},
        {ERROR_DISK_FULL, ENOSPC},
        {ERROR_HANDLE_DISK_FULL, ENOSPC},
        {ERROR_DIRECTORY, EISDIR},
        {ERROR_FILE_EXISTS, EEXIST},
        {ERROR_ALREADY_EXISTS, EEXIST},
        {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
        {ERROR_BROKEN_PIPE, EPIPE},
        {ERROR_NO_DATA, EPIPE},
    };
    for (const auto& s : Same)
        if (s.Error == Error) return std::strerror(s.Errno);
    char Text[256] = {};
    if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, Error,
                        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), Text, sizeof Text, nullptr))
        return "Windows error " + std::to_string(Error);
    std::string Message = Text;
    while (!Message.empty() && (Message.back() == '\n' || Message.back() == '\r' || Message.back() == '.' ||
                                Message.back() == ' '))
        Message.pop_back();
    return Message;
}

std::string LastCause() { return Cause(GetLastError()); }

[[noreturn]] void WriteFailed(const std::string& Name, DWORD Error) {
    throw FileError(FileError::Step::Write, Name, Cause(Error));
}

HANDLE AsHandle(std::intptr_t Value) { return reinterpret_cast<HANDLE>(Value); }

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& Info) {
    return {Info.dwVolumeSerialNumber, uint64_t(Info.nFileIndexHigh) << 32 | Info.nFileIndexLow};
}

bool IdentityOf(HANDLE File, FileIdentity& Identity) {
    BY_HANDLE_FILE_INFORMATION Info;
    if (!GetFileInformationByHandle(File, &Info)) return false;
    Identity = IdentityOf(Info);
    return true;
}

// The folder of a name as given, without resolving anything: the part before the last separator.
std::string FolderOf(const std::string& Name) {
    const auto Separator = Name.find_last_of("/\\");
    if (Separator == std::string::npos) {
        // "c:name" is name in the current folder of drive c.
        return Name.size() >= 2 && Name[1] == ':' ? Name.substr(0, 2) + "." : ".";
    }
    if (Separator == 0 || (Separator == 2 && Name[1] == ':')) return Name.substr(0, Separator + 1);
    return Name.substr(0, Separator);
}

// A fresh name in Folder for the temporary file, from 12 random letters.
std::string FreshName(const std::string& Folder) {
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";  // no case: the names fold it
    static std::minstd_rand Next(std::random_device{}());
    std::string Name = Folder;
    if (Name.back() != '/' && Name.back() != '\\' && Name.back() != ':') Name += '\\';
    Name += ".qmx-";
    for (int i = 0; i < 12; ++i) Name.push_back(Letters[Next() % (sizeof Letters - 1)]);
    return Name;
}

bool WriteAllTo(HANDLE File, const void* Buffer, std::size_t Size) {
    auto p = static_cast<const char*>(Buffer);
    while (Size > 0) {
        const DWORD Chunk = Size > (1u << 30) ? DWORD(1u << 30) : DWORD(Size);
        DWORD Written = 0;
        if (!WriteFile(File, p, Chunk, &Written, nullptr)) return false;
        if (Written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        p += Written;
        Size -= Written;
    }
    return true;
}

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

bool IdentityOf(const std::string& Name, FileIdentity& Identity) {
    // Backup semantics: folders open too.
    const HANDLE File = CreateFileW(WideName(Name).c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (File == INVALID_HANDLE_VALUE) return false;
    const bool Known = IdentityOf(File, Identity);
    CloseHandle(File);
    return Known;
}

// ---- in file ------------------------------------------------------------------------------------------

InFile::~InFile() {
    if (fOwned && fHandle != -1) CloseHandle(AsHandle(fHandle));
}

bool InFile::Open(const std::string& Name) {
    fName = Name;
    const DWORD Attributes = GetFileAttributesW(WideName(Name).c_str());
    if (Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        fCause = std::strerror(EISDIR);
        fError = FileErrorText(FileError::Step::Open, Name, fCause);
        return false;
    }
    const HANDLE File = CreateFileW(WideName(Name).c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (File == INVALID_HANDLE_VALUE) {
        fCause = LastCause();
        fError = FileErrorText(FileError::Step::Open, Name, fCause);
        return false;
    }
    fHandle = reinterpret_cast<std::intptr_t>(File);
    fOwned = true;
    LARGE_INTEGER Size;
    fSize = GetFileType(File) == FILE_TYPE_DISK && GetFileSizeEx(File, &Size) ? uint64_t(Size.QuadPart) : 0;
    IdentityOf(File, fIdentity);
    return true;
}

void InFile::OpenStandardInput() {
    fName = "stdin";
    const HANDLE In = GetStdHandle(STD_INPUT_HANDLE);
    fHandle = reinterpret_cast<std::intptr_t>(In);
    fOwned = false;
    LARGE_INTEGER Size;
    if (GetFileType(In) == FILE_TYPE_DISK && GetFileSizeEx(In, &Size)) {
        fSize = uint64_t(Size.QuadPart);
        IdentityOf(In, fIdentity);
    }
}

std::size_t InFile::ReadFull(void* Buffer, std::size_t Size) {
    // Pipes and consoles give short reads before the end: read until full or at the end.
    auto p = static_cast<char*>(Buffer);
    std::size_t Got = 0;
    while (Got < Size) {
        const std::size_t Left = Size - Got;
        const DWORD Chunk = Left > (1u << 30) ? DWORD(1u << 30) : DWORD(Left);
        DWORD n = 0;
        if (!ReadFile(AsHandle(fHandle), p + Got, Chunk, &n, nullptr)) {
            const DWORD Error = GetLastError();
            if (Error == ERROR_BROKEN_PIPE || Error == ERROR_HANDLE_EOF) break;  // the writer has gone
            throw FileError(FileError::Step::Read, fName, Cause(Error));
        }
        if (n == 0) break;
        Got += n;
    }
    return Got;
}

// ---- output file --------------------------------------------------------------------------------------

struct OutputFile::State {
    HANDLE File = INVALID_HANDLE_VALUE;
    bool InPlace = false;
    std::string TempName;  // removed unless committed
};

OutputFile::OutputFile() = default;

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::InPlace() const { return fState && fState->InPlace; }

OutputFile::OpenResult OutputFile::Open(const std::string& Name, OutputAccess, const FileIdentity* InFile) {
    // Windows gives a new file the permissions its folder passes on; a replaced file's attributes
    // are its own business. The access asked for changes nothing here.
    Discard();
    fName = Name;
    auto S = std::make_unique<State>();
    const auto Refuse = [&](DWORD Error) { return FileError(FileError::Step::Create, Name, Cause(Error)); };

    const DWORD Attributes = GetFileAttributesW(WideName(Name).c_str());
    const bool Exists = Attributes != INVALID_FILE_ATTRIBUTES;
    if (!Exists && GetLastError() != ERROR_FILE_NOT_FOUND) throw Refuse(GetLastError());
    if (Exists && (Attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw FileError(FileError::Step::Create, Name, std::strerror(EISDIR));
    FileIdentity Target;
    if (Exists && InFile && IdentityOf(Name, Target) && Target == *InFile) return OpenResult::IsTheInFile;

    if (Exists) {
        // A device (NUL, CON, a serial port) or a pipe is written in place, never replaced.
        const HANDLE File = CreateFileW(WideName(Name).c_str(), GENERIC_WRITE, ShareAll, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (File != INVALID_HANDLE_VALUE && GetFileType(File) != FILE_TYPE_DISK) {
            S->File = File;
            S->InPlace = true;
            fState = std::move(S);
            return OpenResult::Opened;
        }
        if (File != INVALID_HANDLE_VALUE) CloseHandle(File);
        // A file its owner has made read-only is not replaced behind their back.
        if (Attributes & FILE_ATTRIBUTE_READONLY) throw Refuse(ERROR_ACCESS_DENIED);
    }

    const std::string Folder = FolderOf(Name);
    for (int Attempt = 0; S->File == INVALID_HANDLE_VALUE; ++Attempt) {
        S->TempName = FreshName(Folder);
        S->File = CreateFileW(WideName(S->TempName).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        if (S->File == INVALID_HANDLE_VALUE) {
            const DWORD Error = GetLastError();
            if ((Error != ERROR_FILE_EXISTS && Error != ERROR_ALREADY_EXISTS) || Attempt >= 100) {
                S->TempName.clear();
                throw Refuse(Error);
            }
        }
    }
    fState = std::move(S);
    return OpenResult::Opened;
}

void OutputFile::Write(const void* Buffer, std::size_t Size) {
    if (!WriteAllTo(fState->File, Buffer, Size)) WriteFailed(fName, GetLastError());
}

void OutputFile::Settle() {
    if (!FlushFileBuffers(fState->File)) WriteFailed(fName, GetLastError());
}

void OutputFile::Close() {
    const HANDLE File = fState->File;
    fState->File = INVALID_HANDLE_VALUE;
    if (!CloseHandle(File)) WriteFailed(fName, GetLastError());
}

void OutputFile::Rename() {
    if (!MoveFileExW(WideName(fState->TempName).c_str(), WideName(fName).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        WriteFailed(fName, GetLastError());
    fState->TempName.clear();
}

void OutputFile::Discard() {
    if (!fState) return;
    if (fState->File != INVALID_HANDLE_VALUE) CloseHandle(fState->File);
    if (!fState->TempName.empty()) DeleteFileW(WideName(fState->TempName).c_str());
    fState.reset();
}

}  // namespace qmx
