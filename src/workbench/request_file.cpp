/*
 * Joins encrypted lines with CR LF, and reverses that by splitting first and then decrypting the
 * local vector in place, so an exception discards any lines already decrypted.
 */
#include "workbench/request_file.h"

#include "engines/blowfish.h"
#include "workbench/lines.h"
#include "workbench/string_crypt.h"

namespace qmx::workbench {

std::string RequestFileText(const std::vector<std::string>& EncryptedLines) {
    return JoinLines(EncryptedLines, "\r\n");
}

std::vector<std::string> DecryptRequestText(const std::string& FileText, const std::string& Passphrase) {
    TDCP_blowfish Cipher;
    std::vector<std::string> Lines = SplitLines(FileText);
    DecryptStrings(Cipher, Passphrase, Lines);
    return Lines;
}

}  // namespace qmx::workbench
