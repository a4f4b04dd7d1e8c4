// The request file: its bytes from the encrypted lines, and its text back to the request lines.
#pragma once

#include <string>
#include <vector>

namespace qmx::workbench {

// Splits FileText into lines and decrypts them in order with Blowfish keyed from Passphrase (the format
// of EncryptStrings). A line that is not Base64 of the right length raises
// Exception("Base64: Incorrect string format"); no other input can make it fail.
std::vector<std::string> DecryptRequestText(const std::string& FileText, const std::string& Passphrase);

}  // namespace qmx::workbench
