/*
 * Runs all lines through one cipher stream, with Base64 as the outer layer in both directions.
 */
#include "workbench/string_crypt.h"

#include "base/secret.h"
#include "engines/base64.h"
#include "workbench/buffer_crypt.h"

namespace qmx::workbench {

void EncryptStrings(TDCP_blockcipher& Cipher, const std::string& Passphrase,
                    std::vector<std::string>& Lines) {
    // Declared before keying, so the cipher is also burnt if InitStr throws.
    qmx::ScopedBurn Burn{Cipher};
    Cipher.InitStr(Passphrase);
    for (auto& Line : Lines) {
        ApplyInPlace(Cipher, &TDCP_blockcipher::EncryptCFB, Line);
        // Base64 comes after the cipher because CFB output can hold any byte, line breaks
        // included.
        Line = B64Encode(Line);
    }
}

void DecryptStrings(TDCP_blockcipher& Cipher, const std::string& Passphrase,
                    std::vector<std::string>& Lines) {
    qmx::ScopedBurn Burn{Cipher};
    Cipher.InitStr(Passphrase);
    for (auto& Line : Lines) {
        std::string Bytes = B64Decode(Line);
        ApplyInPlace(Cipher, &TDCP_blockcipher::DecryptCFB, Bytes);
        Line = std::move(Bytes);
    }
}

}  // namespace qmx::workbench
