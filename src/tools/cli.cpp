#include "cli.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "base/cp1252.h"
#include "console.h"

using namespace qmx;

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
        // The first digit is the upper half: "4f" gives 4 * 16 + 15 = 79. Bytes decoded before a
        // stray character stay in Out, so after a false result its content must not be used.
        Out.push_back(char(Hi << 4 | Lo));
    }
    return true;
}

void PromptPassphrase(const char* Prompt, qmx::Secret& Passphrase) {
    {
        // Echo goes off (and what was typed ahead is dropped) before the prompt invites typing.
        console::NoEcho Quiet;
        // Prompts go to stderr because stdout may be carrying the command's data.
        std::fputs(Prompt, stderr);
        std::fflush(stderr);
        console::ReadTerminalLine(Passphrase);
    }
    // The Enter key was not echoed either, so the line is ended here.
    std::fputs("\n", stderr);
}

void ReadPassphraseFile(const std::string& Path, qmx::Secret& Passphrase) {
    // Opened as every in file (by its wide name on Windows) and read a byte at a time, so no buffer holds
    // a copy and nothing past the first line is taken.
    InFile In;
    if (!In.Open(Path)) throw ToolError(In.Error());
    char c;
    bool TooLong = false;
    while (!TooLong && In.ReadFull(&c, 1) == 1 && c != '\n' && c != '\r') {
        TooLong = Passphrase.size() == MaxPassphraseBytes;  // /dev/zero, or a file that is no passphrase
        if (!TooLong) Passphrase.push_back(c);
    }
    if (TooLong)
        throw ToolError("the first line of the passphrase file " + Path + " is longer than " +
                        std::to_string(MaxPassphraseBytes) + " bytes");
    if (Passphrase.view().starts_with("\xEF\xBB\xBF")) Passphrase = qmx::Secret(Passphrase.view().substr(3));
}

}  // namespace

// Cmd.Options names the options separated by blanks, with a trailing "=" on those that take a
// value. Declared as "--a= --b", the command accepts "--a=x", "--a x" and a bare "--b", while
// "--b=x" is refused. Repeating an option is an error, so neither value silently wins.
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
        // A lone "-" is a positional because it stands for a standard stream. After "--"
        // everything is one, which lets a file name begin with a dash.
        if (OptionsEnded || Arg == "-" || Arg.empty() || Arg[0] != '-') {
            fPositionals.push_back(Arg);
            continue;
        }
        if (Arg == "--") {
            OptionsEnded = true;
            continue;
        }
        const auto Eq = Arg.find('=');
        // Without "=", Eq is npos and substr returns the whole argument.
        const std::string Name = Arg.substr(0, Eq);
        const auto It = Known.find(Name);
        if (It == Known.end()) throw UsageError("unknown option " + Name);
        if (fValues.count(Name)) throw UsageError("option " + Name + " given twice");
        if (!It->second) {
            if (Eq != std::string::npos) throw UsageError("option " + Name + " takes no value");
            // An empty value marks the option as present; Value returns an empty optional only for
            // one that was not given.
            fValues[Name] = "";
        } else if (Eq != std::string::npos) {
            // Only the first "=" separates, so "--a=x=y" gives the value "x=y".
            fValues[Name] = Arg.substr(Eq + 1);
        } else if (i + 1 < argc) {
            // Takes the next argument as the value even if it starts with a dash, and moves i on
            // so that it is not read again.
            fValues[Name] = argv[++i];
        } else {
            throw UsageError("option " + Name + " needs a value");
        }
    }
}

std::optional<std::string> Args::Value(const std::string& Option) const {
    const auto It = fValues.find(Option);
    if (It == fValues.end()) return std::nullopt;
    return It->second;
}

const std::vector<std::string>& Args::Positional(std::size_t Min, std::size_t Max) const {
    if (fPositionals.size() < Min) throw UsageError("missing argument");
    // The index Max is that of the first surplus argument: with Max 2 and three given, the message
    // names the third.
    if (fPositionals.size() > Max) throw UsageError("unexpected argument " + fPositionals[Max]);
    return fPositionals;
}

// The sources are tried in a fixed order: the file, QMX_PASSPHRASE, then the terminal. The first
// that applies decides, so an empty passphrase file is an error and does not lead on to the next
// source. Where only completes the error messages, which tell the source and never the passphrase.
void ReadPassphrase(const Args& A, qmx::Secret& Passphrase, bool Confirm) {
    qmx::Secret Text;  // UTF-8, as given
    std::string Where;
    if (const auto Path = A.Value("--passphrase-file")) {
        ReadPassphraseFile(*Path, Text);
        Where = "in the first line of " + *Path;
    } else if (console::EnvironmentText("QMX_PASSPHRASE", Text)) {
        Where = "in QMX_PASSPHRASE";
    } else if (console::StdinIsTerminal()) {
        PromptPassphrase("Passphrase: ", Text);
        if (Text.empty()) throw ToolError("no passphrase typed");
        // Only a typed passphrase is asked for twice: without echo, a slip of the finger could not
        // be seen.
        if (Confirm) {
            qmx::Secret Again;
            PromptPassphrase("Passphrase again: ", Again);
            if (Again.view() != Text.view()) throw ToolError("the two passphrases typed differ");
        }
        Where = "typed";
    } else {
        throw UsageError("no passphrase: set QMX_PASSPHRASE or give --passphrase-file FILE");
    }
    // An empty passphrase keys every file alike: most likely a mistake, never a secret.
    if (Text.empty()) throw ToolError("the passphrase " + Where + " is empty");
    // Keyed from its Windows-1252 bytes on every system, as the request program keys its requests.
    switch (Cp1252FromUtf8Exactly(Text.view(), Passphrase)) {
        case Cp1252Verdict::InvalidUtf8:
            throw ToolError("the passphrase " + Where + " is not UTF-8 text");
        case Cp1252Verdict::OutsideCodePage:
            throw ToolError("the passphrase " + Where + " holds a character outside Windows-1252");
        case Cp1252Verdict::Converted:
            break;
    }
}

void ReadKeyHex(qmx::Secret& Key) {
    const char* Hex = std::getenv("QMX_KEY_HEX");
    if (!Hex) throw UsageError("no key: set QMX_KEY_HEX to the key in hexadecimal");
    if (!DecodeHex(Hex, std::strlen(Hex), Key)) throw UsageError("QMX_KEY_HEX is not hexadecimal bytes");
}

std::string FromHex(const std::string& Hex, const std::string& Name) {
    std::string Bytes;
    if (!DecodeHex(Hex.data(), Hex.size(), Bytes)) throw UsageError(Name + " is not hexadecimal bytes");
    return Bytes;
}

// A null result from FindCipher becomes an exception here, so the caller gets a reference it need
// not test; Hash does the same.
TDCP_blockcipher& Algorithms::Cipher(const std::string& Name) const {
    if (auto c = FindCipher(fOwner, Name)) return *c;
    throw ToolError("unknown algorithm \"" + Name + "\" (qmxcrypt list shows the ciphers)");
}

TDCP_hash& Algorithms::Hash(const std::string& Name) const {
    if (auto h = FindHash(fOwner, Name)) return *h;
    throw ToolError("unknown algorithm \"" + Name + "\" (qmxcrypt list shows the hashes)");
}

namespace {

bool IsFile(const std::optional<std::string>& Path) { return Path && *Path != "-"; }

}  // namespace

std::string ReadInput(const std::optional<std::string>& Path) {
    qmx::InFile In;
    if (!IsFile(Path))
        In.OpenStandardInput();
    else if (!In.Open(*Path))
        throw ToolError(In.Error());
    const auto TooLarge = [&] {
        return ToolError(qmx::FileErrorText(
            qmx::FileError::Step::Read, In.Name(),
            "more than the " + std::to_string(MaxInputBytes >> 20) + " MiB this command reads"));
    };
    if (In.Size() > MaxInputBytes) throw TooLarge();
    std::string Data;
    Data.reserve(std::size_t(In.Size()));
    char Chunk[65536];
    try {
        while (const std::size_t n = In.ReadFull(Chunk, sizeof Chunk)) {
            if (Data.size() + n > MaxInputBytes) throw TooLarge();
            Data.append(Chunk, n);
        }
    } catch (const qmx::FileError& e) {
        throw ToolError(e.what());
    }
    return Data;
}

// Compares file identities rather than path texts, since two different paths can lead to one file.
// Standard streams are not compared, and nothing is thrown when either identity cannot be had.
void CheckDistinct(const std::optional<std::string>& In, const std::optional<std::string>& Out) {
    if (!IsFile(In) || !IsFile(Out)) return;
    qmx::FileIdentity A, B;
    if (qmx::IdentityOf(*In, A) && qmx::IdentityOf(*Out, B) && A == B)
        throw ToolError(*Out + " is the same file as " + *In + "; give another OUT");
}

void WriteOutput(const std::optional<std::string>& Path, const std::string& Data, qmx::OutputAccess Access) {
    if (!IsFile(Path)) {
        // fwrite may only fill the stdio buffer, so a full disk can first show at the flush; both
        // results are needed to know the data went out. Access plays no part for stdout.
        if (std::fwrite(Data.data(), 1, Data.size(), stdout) != Data.size() || std::fflush(stdout) != 0)
            throw ToolError("cannot write stdout: " + SystemError());
        return;
    }
    try {
        qmx::WriteWholeFile(*Path, Data, Access);
    } catch (const qmx::FileError& e) {
        throw ToolError(e.what());
    }
}

// n counts from 0. An argument that was not given becomes an empty optional, which ReadInput and
// WriteOutput take as the standard stream.
std::optional<std::string> OptionalAt(const std::vector<std::string>& Items, std::size_t n) {
    if (n < Items.size()) return Items[n];
    return std::nullopt;
}

}  // namespace qmxcrypt
