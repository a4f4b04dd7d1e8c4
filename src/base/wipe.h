// Wiping key material and the buffers it passed through, in a way the optimiser may not drop.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qmx {

// Fills n bytes at p with value, for wiping key material and temporary buffers before they are released.
void wipe(void* p, std::size_t n, uint8_t value);

template <class T>
void wipe_object(T& object, uint8_t value) {
    wipe(&object, sizeof object, value);
}

}  // namespace qmx
