// The process itself, as both programs set it up at their start (process_posix.cpp, process_win32.cpp).
#pragma once

namespace qmx {

// Called once, first thing in main(). A file-size limit makes a write fail with its error ("File too
// large"), reported as any other, instead of ending the program (SIGXFSZ ignored); and the process
// leaves no core dump, which would carry the passphrases, keys and passwords it holds (core size 0 and
// not dumpable, on Linux). Nothing to do on Windows, which has neither.
void GuardProcess();

}  // namespace qmx
