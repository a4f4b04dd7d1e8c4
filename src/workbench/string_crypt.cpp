#include "workbench/string_crypt.h"

#include <algorithm>
#include <cstdint>

#include "engines/base64.h"

namespace {

using CfbOperation = void (TDCP_blockcipher::*)(const void*, void*, int32_t);

// Runs a CFB operation over the whole string in place. The operations take a 32-bit count; CFB output
// does not depend on how a stream is cut into calls, so a longer line simply goes in slices.
void CfbInPlace(TDCP_blockcipher& Cipher, CfbOperation Op, std::string& Bytes) {
    constexpr std::size_t Slice = std::size_t(1) << 30;
    for (std::size_t Done = 0; Done < Bytes.size();) {
        const std::size_t n = std::min(Slice, Bytes.size() - Done);
        (Cipher.*Op)(Bytes.data() + Done, Bytes.data() + Done, int32_t(n));
        Done += n;
    }
}

}  // namespace

void EncryptStrings(TDCP_blockcipher& Cipher, const std::string& Passphrase, std::vector<std::string>& Lines) {
    Cipher.InitStr(Passphrase);
    for (auto& Line : Lines) {
        CfbInPlace(Cipher, &TDCP_blockcipher::EncryptCFB, Line);
        Line = B64Encode(Line);
    }
    Cipher.Reset();
    Cipher.Burn();
}

void DecryptStrings(TDCP_blockcipher& Cipher, const std::string& Passphrase, std::vector<std::string>& Lines) {
    Cipher.InitStr(Passphrase);
    for (auto& Line : Lines) {
        std::string Bytes = B64Decode(Line);
        CfbInPlace(Cipher, &TDCP_blockcipher::DecryptCFB, Bytes);
        Line = std::move(Bytes);
    }
    Cipher.Reset();
    Cipher.Burn();
}
