/*
 * Decodes a wait status: 256 gives 1, death by signal -1.
 */
#include <sys/wait.h>

#include "support/files.h"

namespace qmxtest {

int ExitCodeOf(int RawStatus) { return WIFEXITED(RawStatus) ? WEXITSTATUS(RawStatus) : -1; }

}  // namespace qmxtest
