// Commands on text lines, the request file's format: encrypt-lines, decrypt-lines, read-request.
#include <cstdio>

#include "commands.h"
#include "request_table.h"
#include "workbench/lines.h"
#include "workbench/request_reader.h"
#include "workbench/string_crypt.h"

using namespace qmx::request;
using namespace qmx::workbench;

namespace qmxcrypt {

namespace {

int RunLines(const Args& A, void (*Operation)(TDCP_blockcipher&, const std::string&, std::vector<std::string>&),
             bool Encrypting) {
    const auto& Files = A.Positional(0, 2);
    CheckDistinct(OptionalAt(Files, 0), OptionalAt(Files, 1));
    const Algorithms Algs;
    TDCP_blockcipher& Cipher = Algs.Cipher(A.Value("--algorithm").value_or(DefaultCipher));
    qmx::Secret Passphrase;
    ReadPassphrase(A, Passphrase, Encrypting);
    std::vector<std::string> Lines = SplitLines(ReadInput(OptionalAt(Files, 0)));
    Operation(Cipher, Passphrase.str(), Lines);
    WriteOutput(OptionalAt(Files, 1), JoinLines(Lines, "\r\n"),
                Encrypting ? qmx::OutputAccess::Shared : qmx::OutputAccess::Private);
    return 0;
}

int RunEncryptLines(const Args& A) { return RunLines(A, EncryptStrings, true); }
int RunDecryptLines(const Args& A) { return RunLines(A, DecryptStrings, false); }

int RunReadRequest(const Args& A) {
    const auto Format = A.Value("--format");
    if (Format && *Format != "json" && *Format != "csv") throw UsageError("--format " + *Format + " is not json or csv");
    const auto& Files = A.Positional(1, std::size_t(-1));
    if (!Format && Files.size() > 1) throw UsageError("more than one FILE needs --format json or csv");
    qmx::Secret Passphrase;
    ReadPassphrase(A, Passphrase);
    if (!Format) {
        WriteOutput(std::nullopt, JoinLines(DecryptRequestText(ReadInput(Files[0]), Passphrase.str()), "\n"));
        return 0;
    }
    // A bad file is named with its reason and left out; the others still make the table.
    std::vector<NamedRequest> Requests;
    int Status = 0;
    for (const auto& File : Files) {
        TRequestRecord Record;
        try {
            Record = RecordFromRequestLines(DecryptRequestText(ReadInput(File), Passphrase.str()));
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
    WriteOutput(std::nullopt, *Format == "csv" ? RequestTableCsv(Requests) : RequestTableJson(Requests));
    return Status;
}

}  // namespace

#define QMX_LINES_OPTIONS "--algorithm= --passphrase-file="
#define QMX_PASSPHRASE_HELP                                                                          \
    "  passphrase    from --passphrase-file FILE (its first line, up to 4096 bytes), else the variable\n" \
    "                QMX_PASSPHRASE, else asked for without echo when stdin is a terminal (twice when\n" \
    "                encrypting); UTF-8 text, keyed as Windows-1252 on every system; an empty\n"      \
    "                one, or one with a character outside Windows-1252, is refused\n"                 \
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
    "read-request", "[--passphrase-file FILE] [--format json|csv] FILE...",
    "Reads request files: Blowfish keyed from the request passphrase, the lines decrypted in order.\n"
    "Without --format, one FILE's lines are printed to stdout, each ended by LF.\n"
    "  --format csv   a table in UTF-8, one row per FILE: file and the nine values after the tags\n"
    "                 (date_time, ip_address, name, street, city_country, email, product,\n"
    "                 volume_serial, hw_profile), RFC 4180 with CRLF rows; a value beginning with\n"
    "                 = + - @ or a tab gets a leading ' so that spreadsheets show it as text\n"
    "  --format json  the same records as one JSON array of objects\n"
    "A FILE whose first line is not the request heading (a wrong passphrase), that is cut short, or whose\n"
    "lines lack their tags is named on stderr with the reason and left out; the exit status is then 1.\n"
    QMX_PASSPHRASE_HELP,
    "--passphrase-file= --format=", RunReadRequest};

}  // namespace qmxcrypt
