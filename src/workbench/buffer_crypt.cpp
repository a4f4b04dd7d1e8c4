/*
 * Walks the buffer front to back, handing the cipher one slice per call.
 */
#include "workbench/buffer_crypt.h"

#include <algorithm>

namespace qmx::workbench {

void ApplyInPlace(TDCP_blockcipher& Cipher, CipherOperation Op, uint8_t* Data, std::size_t Size) {
    constexpr std::size_t Slice = std::size_t(1) << 30;
    for (std::size_t Done = 0; Done < Size;) {
        // For 2^30 + 5 bytes, n is 2^30 and then 5; an empty buffer makes no call.
        const std::size_t n = std::min(Slice, Size - Done);
        (Cipher.*Op)(Data + Done, Data + Done, int32_t(n));
        Done += n;
    }
}

void ApplyInPlace(TDCP_blockcipher& Cipher, CipherOperation Op, std::string& Data) {
    ApplyInPlace(Cipher, Op, reinterpret_cast<uint8_t*>(Data.data()), Data.size());
}

}  // namespace qmx::workbench
