// Digests the way coreutils' sum tools write and check them: "hex  name" lines.
#pragma once

#include <string>

#include "engines/hash.h"

namespace qmxcrypt {

// The line for one file, ended by LF: the digest of HashText ("$" and upper-case hex) in lower case,
// two blanks, the name. A name holding a backslash, a line feed or a carriage return is written escaped
// ("\\", "\n", "\r") after a leading backslash, so that no name reads back as another.
std::string SumLine(const std::string& HashText, const std::string& Name);

// Verifies a list (ListFile, "-" for stdin) as `sha1sum -c` reads it, line by line: lines end at LF,
// one CR before it dropped; "hex  name", "hex *name", "hex name" or the tagged "ALGORITHM (name) = hex"
// (SHA1 for SHA-1), names escaped after a leading "\". The verdicts "name: OK", "name: FAILED" or
// "name: FAILED open or read" go to stdout as each line is checked, warnings to stderr; lines starting
// with "#" and empty ones are passed over. Returns the exit status: 1 when the list cannot be read, a
// file failed or no line was well formed, else 0.
int CheckSumList(TDCP_hash& Hash, const std::string& ListFile);

}  // namespace qmxcrypt
