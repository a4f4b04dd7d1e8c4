#include "engines/blockcipher.h"

#include <memory>

#include "engines/base.h"
#include "engines/sha1.h"

void TDCP_blockcipher::InitStr(const std::string& Key) {
    auto Hash = std::make_unique<TDCP_sha1>(this);
    Hash->Init();
    Hash->UpdateStr(Key);
    uint8_t Digest[20];
    Hash->Final(Digest);
    Hash.reset();
    const int32_t KeyBits = fMaxKeySize < 160 ? fMaxKeySize : 160;
    try {
        Init(Digest, KeyBits, nullptr);
    } catch (...) {
        qmx::wipe(Digest, sizeof Digest, 0xFF);
        throw;
    }
    qmx::wipe(Digest, sizeof Digest, 0xFF);
}
