#include "engines/hash.h"

#include <algorithm>
#include <cstddef>

void TDCP_hash::UpdateStr(const std::string& Str) {
    // Update takes a 32-bit count; longer strings go in slices.
    constexpr std::size_t Slice = std::size_t(1) << 30;
    std::size_t Done = 0;
    do {
        const std::size_t n = std::min(Slice, Str.size() - Done);
        Update(Str.data() + Done, int32_t(n));
        Done += n;
    } while (Done < Str.size());
}
