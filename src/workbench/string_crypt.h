// Encryption of text lines in place, the format of the request file: each line is enciphered with 8-bit
// CFB under a key from the passphrase (InitStr) and replaced by its Base64 text. The CFB register runs
// on from one line to the next, so lines must be decrypted in the order they were encrypted.
#pragma once

#include <string>
#include <vector>

#include "engines/blockcipher.h"

namespace qmx::workbench {

// Keys Cipher from Passphrase, encrypts every line in order, then resets and burns the cipher.
void EncryptStrings(TDCP_blockcipher& Cipher, const std::string& Passphrase, std::vector<std::string>& Lines);

// The mirror image. A line that is not Base64 of the right length raises Exception("Base64: Incorrect
// string format"): the lines before it are already replaced, it and the rest stay as they were, and the
// cipher is burnt on the way out, as after a success.
void DecryptStrings(TDCP_blockcipher& Cipher, const std::string& Passphrase, std::vector<std::string>& Lines);

}  // namespace qmx::workbench
