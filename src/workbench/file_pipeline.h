// Reading ahead and writing behind for the file commands: while the caller's thread encrypts or hashes
// one buffer, a reader thread reads the next ones from the in file and a writer thread writes the
// finished ones to the output, so the work and the I/O run side by side on the machine's cores.
//
// The file passes through a ring of a few large buffers in file order. Every buffer but the last is
// full, and its size is a multiple of every block size, so a CBC chain or a hash running on across
// buffers sees the file exactly as one call over the whole file would; the last buffer holds the tail
// (possibly nothing). Memory is the ring, whatever the size of the file.
//
// Progress is reported as the commands always have: after every 8192-byte chunk of the in file, once
// more for the final short (possibly empty) chunk, on the caller's thread. An exception thrown by Work
// or Progress (a user cancelling) stops the pipeline at that chunk: nothing more is read or written and
// the exception reaches the caller, whose output is then discarded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/files.h"
#include "workbench/file_result.h"

namespace qmx::workbench {

// The chunk of the commands' progress reports, and the buffers of the pipeline.
inline constexpr std::size_t ProgressStep = 8192;
inline constexpr std::size_t PipeStep = std::size_t(1) << 20;
inline constexpr std::size_t PipeBuffers = 4;

// Work transforms Size bytes in place; it is called on the caller's thread, in file order.
using PipeWork = std::function<void(uint8_t* Data, std::size_t Size)>;

// Reads In to its end through Work and writes the result to Out (nullptr: nothing is written). Done
// counts the bytes already taken from In before the call, for the progress reports. Throws FileError
// from reading or writing, after the pipeline's threads have ended; the buffers are wiped on every way out.
void PipeFile(InFile& In, OutputFile* Out, const PipeWork& Work, const FileProgress& Progress,
              uint64_t Done = 0);

}  // namespace qmx::workbench
