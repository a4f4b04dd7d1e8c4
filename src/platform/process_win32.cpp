#include "platform/process.h"

namespace qmx {

void GuardProcess() {}  // Windows has neither file-size signals nor core files

}  // namespace qmx
