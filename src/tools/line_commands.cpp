// Commands on text lines, the request file's format: encrypt-lines, decrypt-lines, read-request.
#include <cstdio>

#include "base/codepages.h"
#include "commands.h"
#include "request_table.h"
#include "workbench/lines.h"
#include "workbench/request_file.h"
#include "workbench/string_crypt.h"

using namespace qmx::request;
using namespace qmx::workbench;

namespace qmxcrypt {

namespace {

int RunLines(const Args& A,
             void (*Operation)(TDCP_blockcipher&, const std::string&, std::vector<std::string>&),
             bool Encrypting) {
    const auto& Files = A.Positional(0, 2);
    CheckDistinct(OptionalAt(Files, 0), OptionalAt(Files, 1));
    const Algorithms Algs;
    TDCP_blockcipher& Cipher = Algs.Cipher(A.Value("--algorithm").value_or(DefaultCipher));
    qmx::Secret Passphrase;
    ReadPassphrase(A, Passphrase, Encrypting);
    std::vector<std::string> Lines = SplitLines(ReadInput(OptionalAt(Files, 0)));
    Operation(Cipher, Passphrase.str(), Lines);
    // Encrypted lines make a request file; decrypted ones keep its line breaks.
    WriteOutput(OptionalAt(Files, 1), Encrypting ? RequestFileText(Lines) : JoinLines(Lines, "\r\n"),
                Encrypting ? qmx::OutputAccess::Shared : qmx::OutputAccess::Private);
    return 0;
}

// The function and the flag must agree: DecryptStrings paired with true would write the decrypted
// text with Shared access.
int RunEncryptLines(const Args& A) { return RunLines(A, EncryptStrings, true); }
int RunDecryptLines(const Args& A) { return RunLines(A, DecryptStrings, false); }

int CodePageOption(const Args& A) {
    const auto Given = A.Value("--codepage");
    if (!Given) return 1252;
    const std::string& Text = *Given;
    const bool Digits =
        !Text.empty() && Text.size() <= 5 && Text.find_first_not_of("0123456789") == std::string::npos;
    if (!Digits || !qmx::KnownCodePage(std::stoi(Text)))
        throw UsageError("--codepage " + Text + " is not 1250, 1251, 1252 or 1253");
    return std::stoi(Text);
}

int RunReadRequest(const Args& A) {
    const auto Format = A.Value("--format");
    if (Format && *Format != "json" && *Format != "csv")
        throw UsageError("--format " + *Format + " is not json or csv");
    const int CodePage = CodePageOption(A);
    const auto& Files = A.Positional(1, std::size_t(-1));
    if (!Format && Files.size() > 1) throw UsageError("more than one FILE needs --format json or csv");
    qmx::Secret Passphrase;
    ReadPassphrase(A, Passphrase);
    // A bad file is named with its reason and left out; the others still make the table.
    std::vector<NamedRequest> Requests;
    std::vector<std::string> Lines;
    int Status = 0;
    for (const auto& File : Files) {
        TRequestRecord Record;
        try {
            Lines = DecryptRequestText(ReadInput(File), Passphrase.str());
            Record = RecordFromRequestLines(Lines);
        } catch (const std::runtime_error& e) {  // an unreadable file or lines that are not Base64
            Record.Error = e.what();
        }
        if (Record.Ok()) {
            Requests.push_back({File, std::move(Record)});
        } else {
            std::fprintf(stderr, "qmxcrypt read-request: %s: %s\n", File.c_str(), Record.Error.c_str());
            Status = 1;
        }
    }
    if (!Format) {
        if (Status) return Status;
        for (std::string& Line : Lines) Line = VisibleText(Line, CodePage);
        WriteOutput(std::nullopt, JoinLines(Lines, "\n"));
    } else {
        WriteOutput(std::nullopt, *Format == "csv" ? RequestTableCsv(Requests, CodePage)
                                                   : RequestTableJson(Requests, CodePage));
    }
    return Status;
}

}  // namespace

#define QMX_LINES_OPTIONS "--algorithm= --passphrase-file="
#define QMX_PASSPHRASE_HELP                                                                               \
    "  passphrase    from --passphrase-file FILE (its first line, up to 4096 bytes), else the variable\n" \
    "                QMX_PASSPHRASE, else asked for without echo when stdin is a terminal (twice when\n"  \
    "                encrypting); UTF-8 text, keyed as Windows-1252 on every system; an empty\n"          \
    "                one, or one with a character outside Windows-1252, is refused\n"                     \
    "IN is read whole, up to 256 MiB. OUT takes its new contents whole or not at all.\n"

const Command EncryptLinesCommand{
    "encrypt-lines", "[--algorithm NAME] [--passphrase-file FILE] [IN [OUT]]",
    "Encrypts each line of IN (lines end at CRLF, LF or CR) with 8-bit CFB, the register running on from\n"
    "line to line, and writes its Base64 text to OUT, each line ended by CRLF: the request file's format.\n"
    "  --algorithm   a cipher of qmxcrypt list, in any letter case (default Blowfish)\n"
    "  IN, OUT       files; stdin and stdout when missing or \"-\"\n" QMX_PASSPHRASE_HELP,
    QMX_LINES_OPTIONS, RunEncryptLines};

const Command DecryptLinesCommand{
    "decrypt-lines", "[--algorithm NAME] [--passphrase-file FILE] [IN [OUT]]",
    "The mirror image of encrypt-lines: each Base64 line of IN decrypted, each ended by CRLF in OUT.\n"
    "  --algorithm   a cipher of qmxcrypt list, in any letter case (default Blowfish)\n"
    "  IN, OUT       files; stdin and stdout when missing or \"-\"\n" QMX_PASSPHRASE_HELP,
    QMX_LINES_OPTIONS, RunDecryptLines};

const Command ReadRequestCommand{
    "read-request", "[--passphrase-file FILE] [--format json|csv] [--codepage N] FILE...",
    "Reads request files: Blowfish keyed from the request passphrase, the lines decrypted in order.\n"
    "Without --format, one FILE's lines are printed to stdout in UTF-8, each ended by LF. Control\n"
    "characters in the values are shown escaped, \\x1b for ESC and \\u009b for a C1 control.\n"
    "  --format csv   a table in UTF-8 with a byte-order mark, one row per FILE: file and the nine\n"
    "                 values after the tags (date_time, ip_address, name, street, city_country,\n"
    "                 email, product, volume_serial, hw_profile), RFC 4180 with CRLF rows, control\n"
    "                 characters escaped as above; a value beginning with = + - or @ gets a leading\n"
    "                 ', and one a spreadsheet would take for a number or a date is written as\n"
    "                 =\"...\", so that spreadsheets show both as written\n"
    "  --format json  the same records as one JSON array of objects\n"
    "  --codepage N   the Windows code page the request was written in: 1252 (the default; the\n"
    "                 program writes every request in it), or 1250, 1251, 1253 for a request\n"
    "                 written by an older program on a Central European, Cyrillic or Greek system\n"
    "A FILE whose first line is not the request heading (a wrong passphrase), that is cut short, or whose\n"
    "lines lack their tags is named on stderr with the reason and left out; the exit status is then "
    "1.\n" QMX_PASSPHRASE_HELP,
    "--passphrase-file= --format= --codepage=", RunReadRequest};

}  // namespace qmxcrypt
