/*
 * Overwrites memory through a volatile pointer, so the stores stay even when nothing reads the
 * buffer again.
 */
#include "base/wipe.h"

namespace qmx {

void wipe(void* p, std::size_t n, uint8_t value) {
    volatile uint8_t* v = static_cast<volatile uint8_t*>(p);
    for (std::size_t i = 0; i < n; ++i) v[i] = value;
}

}  // namespace qmx
