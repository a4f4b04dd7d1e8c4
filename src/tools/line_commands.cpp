// Commands on text lines, the request file's format: encrypt-lines, decrypt-lines, read-request.
#include "commands.h"
#include "workbench/lines.h"
#include "workbench/request_reader.h"
#include "workbench/string_crypt.h"

namespace qmxcrypt {

namespace {

int RunLines(const Args& A, void (*Operation)(TDCP_blockcipher&, const std::string&, std::vector<std::string>&),
             bool Encrypting) {
    const auto& Files = A.Positional(0, 2);
    CheckDistinct(OptionalAt(Files, 0), OptionalAt(Files, 1));
    const Algorithms Algs;
    TDCP_blockcipher& Cipher = Algs.Cipher(A.Value("--algorithm").value_or(DefaultCipher));
    Secret Passphrase;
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
    const auto& Files = A.Positional(1, 1);
    Secret Passphrase;
    ReadPassphrase(A, Passphrase);
    WriteOutput(std::nullopt, JoinLines(DecryptRequestText(ReadInput(Files[0]), Passphrase.str()), "\n"));
    return 0;
}

}  // namespace

#define QMX_LINES_OPTIONS "--algorithm= --passphrase-file="
#define QMX_PASSPHRASE_HELP                                                                          \
    "  passphrase    from --passphrase-file FILE (its first line), else the environment variable\n"  \
    "                QMX_PASSPHRASE, else asked for without echo when stdin is a terminal (twice when\n" \
    "                encrypting); an empty one is refused\n"                                          \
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
    "read-request", "[--passphrase-file FILE] FILE",
    "Reads a request file: Blowfish keyed from the request passphrase, the lines decrypted in order and\n"
    "printed to stdout, each ended by LF.\n" QMX_PASSPHRASE_HELP,
    "--passphrase-file=", RunReadRequest};

}  // namespace qmxcrypt
