// Helpers shared by the hash tests: digest of a message as upper-case hex, in one Update or in parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "engines/hash.h"
#include "support/vectors.h"

namespace qmxtest {

inline std::string FinalHex(TDCP_hash& Hash) {
    uint8_t Digest[32];
    const std::size_t Size = std::size_t(Hash.HashSize() / 8);
    Hash.Final(Digest);
    return ToHex(Digest, Size);
}

inline std::string DigestHex(TDCP_hash& Hash, const std::string& Message) {
    Hash.Init();
    Hash.UpdateStr(Message);
    return FinalHex(Hash);
}

// Feeds Message in parts of the given sizes, then the rest.
inline std::string DigestInPartsHex(TDCP_hash& Hash, const std::string& Message,
                                    std::initializer_list<std::size_t> Parts) {
    Hash.Init();
    std::size_t at = 0;
    for (std::size_t n : Parts) {
        Hash.Update(Message.data() + at, int32_t(n));
        at += n;
    }
    Hash.Update(Message.data() + at, int32_t(Message.size() - at));
    return FinalHex(Hash);
}

// 700 bytes, i * 7 mod 256: crosses several blocks of either block size and ends in a partial one.
inline std::string SevenHundredBytes() {
    std::string m;
    for (int i = 0; i < 700; ++i) m.push_back(char((i * 7) & 255));
    return m;
}

}  // namespace qmxtest
