/*
 * XORs two buffers into a third byte by byte, so no pointer needs alignment.
 */
#include "engines/words.h"

void XorBlock(const void* I1, const void* I2, void* O1, int32_t Len) {
    auto a = static_cast<const uint8_t*>(I1);
    auto b = static_cast<const uint8_t*>(I2);
    auto o = static_cast<uint8_t*>(O1);
    for (int32_t i = 0; i < Len; ++i) o[i] = uint8_t(a[i] ^ b[i]);
}
