#include "hash_sums.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <string_view>

#include "cli.h"

using namespace qmx::workbench;

namespace qmxcrypt {

namespace {

// Backslash, line feed and carriage return as "\\", "\n" and "\r": the escapes of the sum tools.
std::string Escaped(std::string_view Name) {
    std::string Out;
    for (const char c : Name)
        Out += c == '\\' ? "\\\\" : c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
    return Out;
}

// The name as the list writes it back in its verdicts: escaped only when it holds a line feed.
std::string ShownName(const std::string& Name) {
    if (Name.find('\n') == std::string::npos) return Name;
    std::string Shown = "\\";  // built by appending: GCC 12 warns falsely on "x" + std::string&&
    return Shown += Escaped(Name);
}

// The name of a list line: unescaped when the line began with "\" (nothing when an escape is
// unknown, cut short or a NUL stands in it), else up to a NUL, as C strings end.
std::optional<std::string> NameOf(std::string_view Text, bool Escape) {
    if (!Escape) return std::string(Text.substr(0, Text.find('\0')));
    std::string Out;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '\0') return std::nullopt;
        if (Text[i] != '\\') {
            Out += Text[i];
            continue;
        }
        if (++i == Text.size()) return std::nullopt;
        switch (Text[i]) {
            case '\\':
                Out += '\\';
                break;
            case 'n':
                Out += '\n';
                break;
            case 'r':
                Out += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    return Out;
}

bool IsWhite(char c) { return c == ' ' || c == '\t'; }

bool IsHex(std::string_view Text, std::size_t Digits) {
    if (Text.size() != Digits) return false;
    for (const char c : Text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

struct SumEntry {
    std::string Hex, Name;
};

// How the list separates digest and name, fixed by its first line as sha1sum does: one blank (or tab)
// alone, or one blank followed by " " or "*". Mixing the two is refused, so that a renamed file with a
// leading blank cannot pass for another.
enum class Separator { Unknown, TypeMark, Bare };

// The tagged form after "TAG (": "NAME) = HEX", the name running to the last ")".
std::optional<SumEntry> ParseTaggedLine(std::string_view Text, std::size_t HexDigits, bool Escape) {
    if (Text.empty()) return std::nullopt;
    std::size_t i = Text.size() - 1;
    while (i > 0 && Text[i] != ')') --i;
    if (Text[i] != ')') return std::nullopt;
    auto Name = NameOf(Text.substr(0, i), Escape);
    if (!Name) return std::nullopt;
    for (++i; i < Text.size() && IsWhite(Text[i]);) ++i;
    if (i == Text.size() || Text[i] != '=') return std::nullopt;
    for (++i; i < Text.size() && IsWhite(Text[i]);) ++i;
    const std::string_view Hex = Text.substr(i);
    if (!IsHex(Hex, HexDigits)) return std::nullopt;
    return SumEntry{std::string(Hex), std::move(*Name)};
}

// One list line (its line end removed) as sha1sum -c reads it: leading blanks, an optional "\" that
// marks an escaped name, then either the tagged form "TAG (NAME) = HEX" or HexDigits hex digits, one
// blank or tab, the type mark " " or "*" (unless only one character is left), and the name.
std::optional<SumEntry> ParseSumLine(std::string_view Line, std::string_view Tag, std::size_t HexDigits,
                                     Separator& Form) {
    std::size_t i = 0;
    while (i < Line.size() && IsWhite(Line[i])) ++i;
    const bool Escape = i < Line.size() && Line[i] == '\\';
    if (Escape) ++i;
    if (Line.substr(i).starts_with(Tag)) {
        i += Tag.size();
        if (i < Line.size() && Line[i] == ' ') ++i;
        if (i == Line.size() || Line[i] != '(') return std::nullopt;
        return ParseTaggedLine(Line.substr(i + 1), HexDigits, Escape);
    }
    // Room for the digest, a blank and a name of one character.
    if (Line.size() - i < HexDigits + 2 + (i < Line.size() && Line[i] == '\\')) return std::nullopt;
    const std::string_view Hex = Line.substr(i, HexDigits);
    i += HexDigits;
    if (!IsWhite(Line[i++]) || !IsHex(Hex, HexDigits)) return std::nullopt;
    if (Line.size() - i == 1 || (Line[i] != ' ' && Line[i] != '*')) {
        if (Form == Separator::TypeMark) return std::nullopt;
        Form = Separator::Bare;
    } else if (Form != Separator::Bare) {
        Form = Separator::TypeMark;
        ++i;
    }
    auto Name = NameOf(Line.substr(i), Escape);
    if (!Name) return std::nullopt;
    return SumEntry{std::string(Hex), std::move(*Name)};
}

std::string LowerHex(const std::string& HashText) {
    std::string Hex = HashText.substr(1);
    for (char& c : Hex) c = char(std::tolower(static_cast<unsigned char>(c)));
    return Hex;
}

void Warn(std::size_t Count, const char* One, const char* Many) {
    if (Count) std::fprintf(stderr, "qmxcrypt hash: WARNING: %zu %s\n", Count, Count == 1 ? One : Many);
}

}  // namespace

std::string SumLine(const std::string& HashText, const std::string& Name) {
    const bool Escape = Name.find_first_of("\\\n\r") != std::string::npos;
    std::string Line = Escape ? "\\" : "";
    Line += LowerHex(HashText);
    Line += "  ";
    Line += Escape ? Escaped(Name) : Name;
    return Line += "\n";
}

FileResult HashFileOrStdin(TDCP_hash& Hash, const std::string& Name, const FileProgress& Progress) {
    if (Name != "-") return HashFile(Hash, Name, Progress);
    qmx::InFile In;
    In.OpenStandardInput();
    return HashFile(Hash, In, Progress);
}

namespace {

// The state of one check: the verdicts go out line by line as the list is read.
class SumListCheck {
public:
    SumListCheck(TDCP_hash& Hash, bool FromStdin)
        : fHash(Hash),
          fTag(Hash.Algorithm()),
          fHexDigits(std::size_t(Hash.HashSize()) / 4),
          fFromStdin(FromStdin) {}

    // One line of the list without its line feed.
    void Line(std::string_view Line) {
        if (!Line.empty() && Line[0] == '#') return;
        if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
        if (Line.empty()) return;
        const auto Entry = ParseSumLine(Line, fTag, fHexDigits, fForm);
        if (!Entry || (fFromStdin && Entry->Name == "-")) {
            ++fMisformatted;
            return;
        }
        ++fChecked;
        const FileResult Result = HashFileOrStdin(fHash, Entry->Name);
        const char* Verdict = "OK";
        if (!Result.Ok()) {
            std::fprintf(stderr, "qmxcrypt hash: %s\n", Result.Explanation().c_str());
            Verdict = "FAILED open or read";
            ++fUnreadable;
        } else if (LowerHex(Result.Text) != LowerHex("$" + Entry->Hex)) {
            Verdict = "FAILED";
            ++fMismatched;
        }
        WriteOutput(std::nullopt, ShownName(Entry->Name) + ": " + Verdict + "\n");
    }

    // The summary on stderr and the exit status.
    int Finish(const std::string& ListName) const {
        if (fChecked == 0) {
            std::fprintf(stderr, "qmxcrypt hash: %s: no properly formatted checksum lines found\n",
                         ListName.c_str());
            return 1;
        }
        Warn(fMisformatted, "line is improperly formatted", "lines are improperly formatted");
        Warn(fUnreadable, "listed file could not be read", "listed files could not be read");
        Warn(fMismatched, "computed checksum did NOT match", "computed checksums did NOT match");
        return fUnreadable || fMismatched ? 1 : 0;
    }

private:
    TDCP_hash& fHash;
    std::string fTag;
    std::size_t fHexDigits;
    bool fFromStdin;
    Separator fForm = Separator::Unknown;
    std::size_t fChecked = 0, fMisformatted = 0, fUnreadable = 0, fMismatched = 0;
};

}  // namespace

int CheckSumList(TDCP_hash& Hash, const std::string& ListFile) {
    const bool FromStdin = ListFile == "-";
    qmx::InFile List;
    if (FromStdin) {
        List.OpenStandardInput();
    } else if (!List.Open(ListFile)) {
        std::fprintf(stderr, "qmxcrypt hash: %s\n", List.Error().c_str());
        return 1;
    }
    SumListCheck Check(Hash, FromStdin);
    // Lines end at a line feed only; a carriage return before it is dropped by the check.
    std::string Pending;
    std::size_t LineNumber = 1;  // of the first line in Pending
    char Chunk[65536];
    try {
        while (const std::size_t n = List.ReadFull(Chunk, sizeof Chunk)) {
            Pending.append(Chunk, n);
            std::size_t Start = 0;
            for (std::size_t End; (End = Pending.find('\n', Start)) != std::string::npos;
                 Start = End + 1, ++LineNumber)
                Check.Line(std::string_view(Pending).substr(Start, End - Start));
            Pending.erase(0, Start);
            if (Pending.size() > MaxSumLineBytes)
                throw qmx::FileError(qmx::FileError::Step::Read, List.Name(),
                                     "line " + std::to_string(LineNumber) + " is longer than " +
                                         std::to_string(MaxSumLineBytes) + " bytes");
        }
    } catch (const qmx::FileError& e) {
        std::fprintf(stderr, "qmxcrypt hash: %s\n", e.what());
        return 1;
    }
    if (!Pending.empty()) Check.Line(Pending);
    return Check.Finish(FromStdin ? "'standard input'" : ListFile);
}

}  // namespace qmxcrypt
