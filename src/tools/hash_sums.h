// Digests the way coreutils' sum tools write and check them: "hex  name" lines.
#pragma once

#include <string>

#include "engines/hash.h"

namespace qmxcrypt {

// The line for one file, ended by LF: the digest of HashText ("$" and upper-case hex) in lower case,
// two blanks, the name. A name holding a backslash or a line break is written escaped ("\\", "\n")
// after a leading backslash.
std::string SumLine(const std::string& HashText, const std::string& Name);

// Verifies a list of such lines (ListFile, "-" for stdin) as `sha1sum -c` does: "name: OK", "name:
// FAILED" or "name: FAILED open or read" on stdout, its warnings on stderr. Blank lines and lines
// starting with "#" are passed over. Returns the exit status: 1 when a file failed or the list held no
// line of the digest's length, else 0.
int CheckSumList(TDCP_hash& Hash, const std::string& ListFile);

}  // namespace qmxcrypt
