#include <sys/prctl.h>
#include <sys/resource.h>

#include <csignal>

#include "platform/process.h"

namespace qmx {

void GuardProcess() {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit NoCore{0, 0};
    (void)setrlimit(RLIMIT_CORE, &NoCore);
    (void)prctl(PR_SET_DUMPABLE, 0);  // also where a core handler would ignore the limit
}

}  // namespace qmx
