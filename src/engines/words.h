// Small routines shared by every engine: rotations, byte-wise XOR, explicit-endian word access, and
// the wipe of key material (base/wipe.h).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/wipe.h"

// X rotated left / right by c mod 32 bits.
constexpr uint32_t LRot32(uint32_t X, uint8_t c) {
    c &= 31;
    return c == 0 ? X : (X << c) | (X >> (32 - c));
}
constexpr uint32_t RRot32(uint32_t X, uint8_t c) {
    c &= 31;
    return c == 0 ? X : (X >> c) | (X << (32 - c));
}

// O1[i] := I1[i] xor I2[i] for i in 0..Len-1, ascending, so O1 may alias I1 or I2. Len <= 0 does nothing.
void XorBlock(const void* I1, const void* I2, void* O1, int32_t Len);

namespace qmx {

// Whole-word copies with a byte swap where the host's order differs: the compiler sees one load or
// store (and one BSWAP), also when the bytes live in a register-held local, where byte-wise code
// would be rebuilt with a chain of shifts.
inline uint32_t load32_native(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store32_native(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline uint32_t to_be32(uint32_t v) {
    return std::endian::native == std::endian::big ? v : __builtin_bswap32(v);
}
inline uint32_t to_le32(uint32_t v) {
    return std::endian::native == std::endian::little ? v : __builtin_bswap32(v);
}

inline uint32_t load32_be(const uint8_t* p) { return to_be32(load32_native(p)); }
inline uint32_t load32_le(const uint8_t* p) { return to_le32(load32_native(p)); }
inline void store32_be(uint8_t* p, uint32_t v) { store32_native(p, to_be32(v)); }
inline void store32_le(uint8_t* p, uint32_t v) { store32_native(p, to_le32(v)); }
inline uint16_t load16_be(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline void store16_be(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

}  // namespace qmx
