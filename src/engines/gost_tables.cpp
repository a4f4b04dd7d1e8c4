// The round function's look-up tables, computed from the S-boxes.
#include <bit>

#include "engines/gost.h"

using namespace qmx;

namespace {

// Entry t for byte x: byte t of the word holds k(2t+2)[high nibble of x] * 16 + k(2t+1)[low nibble],
// the other bytes are zero, and the word is rotated left by 11 as the round function requires.
constexpr GostCore::Table MakeSTable() {
    GostCore::Table t{};
    for (int i = 0; i < 4; ++i)
        for (int x = 0; x < 256; ++x) {
            const uint32_t b =
                uint32_t(GostCore::SBox[2 * i + 1][x >> 4] << 4 | GostCore::SBox[2 * i][x & 15]);
            t[i][x] = std::rotl(b << (8 * i), 11);
        }
    return t;
}

}  // namespace

constinit const GostCore::Table GostCore::sTable = MakeSTable();
