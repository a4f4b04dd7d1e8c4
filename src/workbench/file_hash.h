// The hash text of a stream: "$" and the digest in upper-case hexadecimal, no separators.
#pragma once

#include <istream>
#include <string>

#include "engines/hash.h"

// Hashes everything left in In with Hash (Init, Update in 8192-byte chunks, Final, which burns it).
// A read failure raises Exception("Read error").
std::string HashText(TDCP_hash& Hash, std::istream& In);
