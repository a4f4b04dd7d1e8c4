#include "cli.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "console.h"
#include "engines/base.h"

namespace qmxcrypt {

namespace {

std::string SystemError() { return std::strerror(errno); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Hex pairs into Out; false on an odd length or a stray character.
template <class Sink>
bool DecodeHex(const char* Hex, std::size_t Size, Sink& Out) {
    if (Size % 2 != 0) return false;
    for (std::size_t i = 0; i < Size; i += 2) {
        const int Hi = HexDigit(Hex[i]), Lo = HexDigit(Hex[i + 1]);
        if (Hi < 0 || Lo < 0) return false;
        Out.push_back(char(Hi << 4 | Lo));
    }
    return true;
}

void PromptPassphrase(Secret& Passphrase) {
    std::fputs("Passphrase: ", stderr);
    std::fflush(stderr);
    {
        console::NoEcho Quiet;
        char c;
        while (console::ReadTerminalByte(c) && c != '\n' && c != '\r') Passphrase.push_back(c);
    }
    std::fputs("\n", stderr);
}

void ReadPassphraseFile(const std::string& Path, Secret& Passphrase) {
    std::FILE* f = std::fopen(Path.c_str(), "rb");
    if (!f) throw ToolError("cannot open the passphrase file " + Path + ": " + SystemError());
    std::setvbuf(f, nullptr, _IONBF, 0);  // no stdio buffer holding a copy
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n' && c != '\r') Passphrase.push_back(char(c));
    const bool Failed = std::ferror(f);
    std::fclose(f);
    if (Failed) throw ToolError("cannot read the passphrase file " + Path);
}

std::string ReadAllFrom(std::FILE* f, const std::string& Name) {
    std::string Data;
    char Chunk[65536];
    std::size_t n;
    while ((n = std::fread(Chunk, 1, sizeof Chunk, f)) > 0) Data.append(Chunk, n);
    if (std::ferror(f)) throw ToolError("cannot read " + Name + ": " + SystemError());
    return Data;
}

}  // namespace

Args::Args(const Command& Cmd, int argc, char** argv) {
    std::map<std::string, bool> Known;  // option -> takes a value
    std::istringstream Declared(Cmd.Options);
    for (std::string Option; Declared >> Option;) {
        const bool TakesValue = Option.back() == '=';
        if (TakesValue) Option.pop_back();
        Known[Option] = TakesValue;
    }
    bool OptionsEnded = false;
    for (int i = 0; i < argc; ++i) {
        const std::string Arg = argv[i];
        if (OptionsEnded || Arg == "-" || Arg.empty() || Arg[0] != '-') {
            Positionals.push_back(Arg);
            continue;
        }
        if (Arg == "--") {
            OptionsEnded = true;
            continue;
        }
        const auto Eq = Arg.find('=');
        const std::string Name = Arg.substr(0, Eq);
        const auto It = Known.find(Name);
        if (It == Known.end()) throw UsageError("unknown option " + Name);
        if (Values.count(Name)) throw UsageError("option " + Name + " given twice");
        if (!It->second) {
            if (Eq != std::string::npos) throw UsageError("option " + Name + " takes no value");
            Values[Name] = "";
        } else if (Eq != std::string::npos) {
            Values[Name] = Arg.substr(Eq + 1);
        } else if (i + 1 < argc) {
            Values[Name] = argv[++i];
        } else {
            throw UsageError("option " + Name + " needs a value");
        }
    }
}

std::optional<std::string> Args::Value(const std::string& Option) const {
    const auto It = Values.find(Option);
    if (It == Values.end()) return std::nullopt;
    return It->second;
}

const std::vector<std::string>& Args::Positional(std::size_t Min, std::size_t Max) const {
    if (Positionals.size() < Min) throw UsageError("missing argument");
    if (Positionals.size() > Max) throw UsageError("unexpected argument " + Positionals[Max]);
    return Positionals;
}

Secret::~Secret() { qmx::wipe(Bytes.data(), Bytes.size(), 0); }

void Secret::push_back(char c) {
    if (Bytes.size() == Bytes.capacity()) {
        std::string Bigger;
        Bigger.reserve(std::max<std::size_t>(64, 2 * Bytes.capacity()));
        Bigger.append(Bytes);
        qmx::wipe(Bytes.data(), Bytes.size(), 0);
        Bytes.swap(Bigger);
    }
    Bytes.push_back(c);
}

void ReadPassphrase(const Args& A, Secret& Passphrase) {
    if (const auto Path = A.Value("--passphrase-file")) {
        ReadPassphraseFile(*Path, Passphrase);
    } else if (const char* Env = std::getenv("QMX_PASSPHRASE")) {
        for (const char* p = Env; *p; ++p) Passphrase.push_back(*p);
    } else if (console::StdinIsTerminal()) {
        PromptPassphrase(Passphrase);
    } else {
        throw UsageError("no passphrase: set QMX_PASSPHRASE or give --passphrase-file FILE");
    }
}

void ReadKeyHex(Secret& Key) {
    const char* Hex = std::getenv("QMX_KEY_HEX");
    if (!Hex) throw UsageError("no key: set QMX_KEY_HEX to the key in hexadecimal");
    if (!DecodeHex(Hex, std::strlen(Hex), Key)) throw UsageError("QMX_KEY_HEX is not hexadecimal bytes");
}

std::string FromHex(const std::string& Hex, const std::string& Name) {
    std::string Bytes;
    if (!DecodeHex(Hex.data(), Hex.size(), Bytes)) throw UsageError(Name + " is not hexadecimal bytes");
    return Bytes;
}

TDCP_blockcipher& Algorithms::Cipher(const std::string& Name) const {
    if (auto c = FindCipher(Owner, Name)) return *c;
    throw ToolError("unknown algorithm \"" + Name + "\" (qmxcrypt list shows the ciphers)");
}

TDCP_hash& Algorithms::Hash(const std::string& Name) const {
    if (auto h = FindHash(Owner, Name)) return *h;
    throw ToolError("unknown algorithm \"" + Name + "\" (qmxcrypt list shows the hashes)");
}

std::string ReadInput(const std::optional<std::string>& Path) {
    if (!Path || *Path == "-") return ReadAllFrom(stdin, "stdin");
    std::FILE* f = std::fopen(Path->c_str(), "rb");
    if (!f) throw ToolError("cannot open " + *Path + ": " + SystemError());
    try {
        std::string Data = ReadAllFrom(f, *Path);
        std::fclose(f);
        return Data;
    } catch (...) {
        std::fclose(f);
        throw;
    }
}

namespace {

bool IsFile(const std::optional<std::string>& Path) { return Path && *Path != "-"; }

// Writes all of Data to Fd; false with errno set on the first failure.
bool WriteAll(int Fd, const std::string& Data) {
    for (std::size_t Done = 0; Done < Data.size();) {
        const ssize_t n = write(Fd, Data.data() + Done, Data.size() - Done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        Done += std::size_t(n);
    }
    return true;
}

}  // namespace

void CheckDistinct(const std::optional<std::string>& In, const std::optional<std::string>& Out) {
    if (!IsFile(In) || !IsFile(Out)) return;
    struct stat A, B;
    if (stat(In->c_str(), &A) == 0 && stat(Out->c_str(), &B) == 0 && A.st_dev == B.st_dev &&
        A.st_ino == B.st_ino)
        throw ToolError(*Out + " is the same file as " + *In + "; give another OUT");
}

void WriteOutput(const std::optional<std::string>& Path, const std::string& Data) {
    if (!IsFile(Path)) {
        if (std::fwrite(Data.data(), 1, Data.size(), stdout) != Data.size() || std::fflush(stdout) != 0)
            throw ToolError("cannot write stdout: " + SystemError());
        return;
    }
    // The data go to a new file beside the target, which takes the target's place only when every byte
    // is on disk: a failure (a full disk, say) leaves no half result and an earlier OUT as it was. A
    // symbolic link as OUT is followed, so the file it names is the one replaced.
    std::error_code Ec;
    const std::filesystem::path Target = std::filesystem::weakly_canonical(*Path, Ec);
    const std::string Final = Ec ? *Path : Target.string();
    std::string Temp = Final + ".XXXXXX";
    const int Fd = mkstemp(Temp.data());
    if (Fd < 0) throw ToolError("cannot create " + *Path + ": " + SystemError());
    // mkstemp makes the file private; give it the mode of the file it replaces, or of a new file.
    struct stat Old;
    const mode_t Mask = umask(0);
    umask(Mask);
    const bool Written =
        fchmod(Fd, stat(Final.c_str(), &Old) == 0 ? Old.st_mode & 07777 : 0666 & ~Mask) == 0 &&
        WriteAll(Fd, Data) && fsync(Fd) == 0;
    const std::string Reason = SystemError();
    if (close(Fd) != 0 || !Written || rename(Temp.c_str(), Final.c_str()) != 0) {
        const std::string Why = Written ? SystemError() : Reason;
        unlink(Temp.c_str());
        throw ToolError("cannot write " + *Path + ": " + Why);
    }
}

std::optional<std::string> OptionalAt(const std::vector<std::string>& Items, std::size_t n) {
    if (n < Items.size()) return Items[n];
    return std::nullopt;
}

}  // namespace qmxcrypt
