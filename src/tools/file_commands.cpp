// Commands on whole files, the workbench's file group: encrypt-file, decrypt-file.
#include <cstdio>

#include "commands.h"
#include "progress.h"
#include "workbench/file_crypt.h"

using namespace qmx::workbench;

namespace qmxcrypt {

namespace {

using FileCommand = FileResult (*)(TDCP_blockcipher&, const std::string&, const std::string&,
                                   const std::string&, const FileProgress&);

// Success prints the workbench's message; "Incorrect passphrase" goes to stderr with status 1; any
// other failure is an error of the tool (status 2).
int RunFileCommand(const Args& A, FileCommand Operation, const char* Verb, bool Encrypting) {
    const auto& Files = A.Positional(2, 2);
    const Algorithms Algs;
    // Cipher is a reference obtained from Algs, so Algs is declared first and stays in scope until
    // the operation is over.
    TDCP_blockcipher& Cipher = Algs.Cipher(A.Value("--algorithm").value_or(DefaultCipher));
    qmx::Secret Passphrase;
    ReadPassphrase(A, Passphrase, Encrypting);
    // Result is declared outside the block because it must outlive the ProgressLine. The block
    // ends that line before any verdict or error is written, so the message does not land in the
    // middle of the progress display.
    FileResult Result;
    {
        ProgressLine Progress(Verb);
        Result = Operation(Cipher, Passphrase.str(), Files[0], Files[1], Progress.Callback());
    }
    switch (Result.Status) {
        case FileStatus::Done:
            WriteOutput(std::nullopt, Result.Message + "\n");  // a verdict nobody can read is no success
            return 0;
        case FileStatus::WrongPassphrase:
            std::fprintf(stderr, "%s\n", Result.Message.c_str());
            return 1;
        default:
            throw ToolError(Result.Explanation());
    }
}

// EncryptFile is the workbench's function, found through the using directive; its signature has to
// match FileCommand. The flag reaches ReadPassphrase, which is how encrypting differs from
// decrypting in the prompt.
int RunEncryptFile(const Args& A) { return RunFileCommand(A, EncryptFile, "encrypting", true); }
int RunDecryptFile(const Args& A) { return RunFileCommand(A, DecryptFile, "decrypting", false); }

}  // namespace

// A macro, because adjacent string literals are joined at compile time and both help texts end
// with this part. Only what holds for both commands belongs here. The default cipher is spelled
// out as text and does not follow DefaultCipher, so the two have to be changed together.
#define QMX_FILE_HELP                                                                                      \
    "  --algorithm   a cipher of qmxcrypt list, in any letter case (default Blowfish)\n"                   \
    "  IN, OUT       file names; OUT must not be IN under any name. OUT takes its new contents whole\n"    \
    "                or not at all: after any error an earlier OUT is as it was. A FIFO, a device or an\n" \
    "                open file's name (/dev/stdout, /dev/fd/N) as OUT is written in place; a FIFO\n"       \
    "                nothing reads from is refused.\n"                                                     \
    "  passphrase    from --passphrase-file FILE (its first line, up to 4096 bytes), else the variable\n"  \
    "                QMX_PASSPHRASE, else asked for without echo when stdin is a terminal (twice when\n"   \
    "                encrypting); UTF-8 text, keyed as Windows-1252 on every system; an empty\n"           \
    "                one, or one with a character outside Windows-1252, is refused\n"                      \
    "Progress is shown on stderr for long files when stderr is a terminal.\n"

// In the option string a name ending in "=" takes a value, which RunFileCommand reads with
// A.Value. As the help states the sizes, an IN of 100 bytes gives an OUT of 132.
const Command EncryptFileCommand{
    "encrypt-file", "[--algorithm NAME] [--passphrase-file FILE] IN OUT",
    "Encrypts IN into OUT: a 32-byte check block, then IN in CBC mode; OUT is 32 bytes longer than IN.\n"
    "Prints \"File encrypted\".\n" QMX_FILE_HELP,
    "--algorithm= --passphrase-file=", RunEncryptFile};

// The separate status 1 lets a script tell a wrong passphrase from a tool error, which is thrown
// as ToolError. RunFileCommand does not touch OUT itself, so the promise about its contents rests
// on DecryptFile.
const Command DecryptFileCommand{
    "decrypt-file", "[--algorithm NAME] [--passphrase-file FILE] IN OUT",
    "Decrypts a file of encrypt-file into OUT and prints \"File decrypted\". With a wrong passphrase or\n"
    "cipher it prints \"Incorrect passphrase\" on stderr, leaves OUT empty and exits with status "
    "1.\n" QMX_FILE_HELP,
    "--algorithm= --passphrase-file=", RunDecryptFile};

}  // namespace qmxcrypt
