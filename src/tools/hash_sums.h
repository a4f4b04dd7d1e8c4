// Digests the way coreutils' sum tools write and check them: "hex  name" lines.
#pragma once

#include <string>

#include "engines/hash.h"
#include "workbench/file_hash.h"

namespace qmxcrypt {

// The line for one file, ended by LF: the digest of HashText ("$" and upper-case hex) in lower case,
// two blanks, the name. A name holding a backslash, a line feed or a carriage return is written escaped
// ("\\", "\n", "\r") after a leading backslash, so that no name reads back as another.
std::string SumLine(const std::string& HashText, const std::string& Name);

// The hash of the file Name, or of standard input for "-", as the sum tools read their names.
qmx::workbench::FileResult HashFileOrStdin(TDCP_hash& Hash, const std::string& Name,
                                           const qmx::workbench::FileProgress& Progress = {});

// The longest list line read, far above any digest and name: a longer one ends the check, so that a list
// without line ends cannot fill memory.
inline constexpr std::size_t MaxSumLineBytes = std::size_t(64) << 10;

// Verifies a list (ListFile, "-" for stdin) as `sha1sum -c` reads it, line by line: lines end at LF,
// one CR before it dropped; "hex  name", "hex *name", "hex name" or the tagged "ALGORITHM (name) = hex"
// (SHA1 for SHA-1), names escaped after a leading "\", "-" for standard input (unless the list is read
// from it). The verdicts "name: OK", "name: FAILED" or "name: FAILED open or read" go to stdout as each
// line is checked, warnings to stderr; lines starting with "#" and empty ones are passed over. Returns the
// exit status: 1 when the list cannot be read (or a line of it is longer than MaxSumLineBytes), a file failed
// or no line was well formed, else 0.
int CheckSumList(TDCP_hash& Hash, const std::string& ListFile);

}  // namespace qmxcrypt
