// CBC and CFB over buffers of any length, in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engines/blockcipher.h"

namespace qmx::workbench {

using CipherOperation = void (TDCP_blockcipher::*)(const void* InData, void* OutData, int32_t Size);

// Runs a CBC or CFB operation in place over Size bytes. The operations take a 32-bit count, so a longer
// buffer goes in slices of 2^30 bytes: whole blocks of every cipher, so the chaining register carries
// across the slices and the result equals one call over the whole buffer.
void ApplyInPlace(TDCP_blockcipher& Cipher, CipherOperation Op, uint8_t* Data, std::size_t Size);
void ApplyInPlace(TDCP_blockcipher& Cipher, CipherOperation Op, std::string& Data);

}  // namespace qmx::workbench
