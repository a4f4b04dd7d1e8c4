#include "hash_sums.h"

#include <cctype>
#include <cstdio>
#include <optional>

#include "cli.h"
#include "workbench/file_hash.h"
#include "workbench/lines.h"

namespace qmxcrypt {

namespace {

std::string Escaped(const std::string& Name) {
    std::string Out;
    for (const char c : Name) Out += c == '\\' ? "\\\\" : c == '\n' ? "\\n" : std::string(1, c);
    return Out;
}

// The name as the list writes it back in its verdicts: escaped only when it holds a line break.
std::string ShownName(const std::string& Name) {
    if (Name.find('\n') == std::string::npos) return Name;
    std::string Shown = "\\";  // built by appending: GCC 12 warns falsely on "x" + std::string&&
    return Shown += Escaped(Name);
}

std::optional<std::string> Unescaped(const std::string& Name) {
    std::string Out;
    for (std::size_t i = 0; i < Name.size(); ++i) {
        if (Name[i] != '\\') {
            Out += Name[i];
            continue;
        }
        if (++i == Name.size()) return std::nullopt;
        if (Name[i] == '\\')
            Out += '\\';
        else if (Name[i] == 'n')
            Out += '\n';
        else
            return std::nullopt;
    }
    return Out;
}

struct SumEntry {
    std::string Hex, Name;
};

// How the list separates digest and name, fixed by its first line as sha1sum does: one blank (or tab)
// alone, or one blank followed by " " or "*". Mixing the two is refused, so that a renamed file with a
// leading blank cannot pass for another.
enum class Separator { Unknown, TypeMark, Bare };

// One list line: optional leading blanks, an optional "\" that marks an escaped name, HexDigits hex
// digits, one blank or tab, the type mark " " or "*" (unless only one character is left), the name.
std::optional<SumEntry> ParseSumLine(const std::string& Line, std::size_t HexDigits, Separator& Form) {
    std::size_t i = Line.find_first_not_of(" \t");
    if (i == std::string::npos) return std::nullopt;
    const bool Escape = Line[i] == '\\';
    if (Escape) ++i;
    SumEntry Entry;
    Entry.Hex = Line.substr(i, HexDigits);
    if (Entry.Hex.size() != HexDigits) return std::nullopt;
    for (const char c : Entry.Hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    i += HexDigits;
    if (i >= Line.size() || (Line[i] != ' ' && Line[i] != '\t')) return std::nullopt;
    ++i;
    if (i >= Line.size()) return std::nullopt;
    if (Line.size() - i == 1 || (Line[i] != ' ' && Line[i] != '*')) {
        if (Form == Separator::TypeMark) return std::nullopt;
        Form = Separator::Bare;
    } else if (Form != Separator::Bare) {
        Form = Separator::TypeMark;
        ++i;
    }
    const auto Name = Escape ? Unescaped(Line.substr(i)) : std::optional<std::string>(Line.substr(i));
    if (!Name) return std::nullopt;
    Entry.Name = *Name;
    return Entry;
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
    const bool Escape = Name.find_first_of("\\\n") != std::string::npos;
    std::string Line = Escape ? "\\" : "";
    Line += LowerHex(HashText);
    Line += "  ";
    Line += Escape ? Escaped(Name) : Name;
    return Line += "\n";
}

int CheckSumList(TDCP_hash& Hash, const std::string& ListFile) {
    const std::size_t HexDigits = std::size_t(Hash.HashSize()) / 4;
    std::size_t Checked = 0, Misformatted = 0, Unreadable = 0, Mismatched = 0;
    Separator Form = Separator::Unknown;
    std::string Out;
    for (const auto& Line : SplitLines(ReadInput(ListFile))) {
        if (Line.empty() || Line[0] == '#') continue;
        const auto Entry = ParseSumLine(Line, HexDigits, Form);
        if (!Entry || (ListFile == "-" && Entry->Name == "-")) {
            ++Misformatted;
            continue;
        }
        ++Checked;
        const FileResult Result = HashFile(Hash, Entry->Name);
        if (!Result.Ok()) {
            std::fprintf(stderr, "qmxcrypt hash: %s\n", Result.Explanation().c_str());
            Out += ShownName(Entry->Name) + ": FAILED open or read\n";
            ++Unreadable;
        } else if (LowerHex(Result.Text) != LowerHex("$" + Entry->Hex)) {
            Out += ShownName(Entry->Name) + ": FAILED\n";
            ++Mismatched;
        } else {
            Out += ShownName(Entry->Name) + ": OK\n";
        }
    }
    WriteOutput(std::nullopt, Out);
    if (Checked == 0) {
        std::fprintf(stderr, "qmxcrypt hash: %s: no properly formatted checksum lines found\n",
                     ListFile == "-" ? "'standard input'" : ListFile.c_str());
        return 1;
    }
    Warn(Misformatted, "line is improperly formatted", "lines are improperly formatted");
    Warn(Unreadable, "listed file could not be read", "listed files could not be read");
    Warn(Mismatched, "computed checksum did NOT match", "computed checksums did NOT match");
    return Unreadable || Mismatched ? 1 : 0;
}

}  // namespace qmxcrypt
