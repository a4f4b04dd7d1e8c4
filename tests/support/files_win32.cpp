#include "support/files.h"

namespace qmxtest {

// std::system gives the command's exit code itself on Windows.
int ExitCodeOf(int RawStatus) { return RawStatus; }

}  // namespace qmxtest
