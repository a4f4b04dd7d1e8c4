/*
 * Turns passphrase text into a key with SHA-1 in a self-wiping buffer; the 20-byte digest caps the
 * key at 160 bits.
 */
#include "engines/blockcipher.h"

#include <memory>

#include "base/secret.h"
#include "engines/sha1.h"

void TDCP_blockcipher::InitStr(const std::string& Key) {
    qmx::Secret Digest(20);
    {
        auto Hash = std::make_unique<TDCP_sha1>(this);
        Hash->Init();
        Hash->UpdateStr(Key);
        Hash->Final(Digest.bytes());
    }
    Init(Digest.data(), fMaxKeySize < 160 ? fMaxKeySize : 160, nullptr);
}
