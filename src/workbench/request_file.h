// The request file: its bytes from the encrypted lines, and its text back to the request lines.
#pragma once

#include <string>
#include <vector>

namespace qmx::workbench {

// The bytes of a request file holding EncryptedLines (the Base64 lines of EncryptStrings, in order):
// each line followed by CR LF, so the file ends with a line break; no lines give no bytes.
std::string RequestFileText(const std::vector<std::string>& EncryptedLines);

// Splits FileText into lines and decrypts them in order with Blowfish keyed from Passphrase (the format
// of EncryptStrings). A line that is not Base64 of the right length raises
// Exception("Base64: Incorrect string format"); no other input can make it fail.
std::vector<std::string> DecryptRequestText(const std::string& FileText, const std::string& Passphrase);

}  // namespace qmx::workbench
