#include "workbench/file_pipeline.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "engines/words.h"
#include "platform/monitor.h"

namespace qmx::workbench {

namespace {

static_assert(PipeStep % ProgressStep == 0 && ProgressStep % 16 == 0, "buffers must hold whole blocks");

// The ring's memory, 64-byte aligned for the vector loads, wiped before it goes (it holds plain text).
struct RingMemory {
    std::size_t Count;
    uint8_t* Bytes;
    explicit RingMemory(std::size_t Count)
        : Count(Count), Bytes(new (std::align_val_t(64)) uint8_t[PipeStep * Count]) {}
    ~RingMemory() {
        qmx::wipe(Bytes, PipeStep * Count, 0);
        ::operator delete[](Bytes, std::align_val_t(64));
    }
    RingMemory(const RingMemory&) = delete;
    RingMemory& operator=(const RingMemory&) = delete;
    uint8_t* Buffer(uint64_t Sequence) { return Bytes + PipeStep * std::size_t(Sequence % Count); }
};

// Runs Work over one buffer, in the 8192-byte chunks of the progress reports when there are reports:
// a full buffer ends on a chunk border, the last buffer ends with a short (possibly empty) chunk.
class Chunker {
public:
    Chunker(InFile& In, const PipeWork& Work, const FileProgress& Progress, uint64_t Done)
        : fIn(In), fWork(Work), fProgress(Progress), fDone(Done) {}

    void operator()(uint8_t* Data, std::size_t Size) {
        if (!fProgress) {
            fWork(Data, Size);
            return;
        }
        const bool Last = Size < PipeStep;
        for (std::size_t Offset = 0;;) {
            const std::size_t n = std::min(ProgressStep, Size - Offset);
            fWork(Data + Offset, n);
            Offset += n;
            fDone += n;
            fProgress(fDone, std::max(fDone, fIn.Size()));
            if (n < ProgressStep || (Offset == Size && !Last)) break;
        }
    }

private:
    InFile& fIn;
    const PipeWork& fWork;
    const FileProgress& fProgress;
    uint64_t fDone;
};

// Buffers pass from the reader to the caller to the writer by three counts, all under one lock: a
// buffer of sequence number s is in the reader's hands while s >= Read, the caller's while
// Worked <= s < Read, the writer's while Written <= s < Worked. Reader and writer are threads of their
// own, so reading the file and writing the output overlap too (decryption is faster than either).
class Ring {
public:
    Ring(InFile& In, OutputFile* Out) : fIn(In), fOut(Out) {}

    // Reads into free buffers until the end of the file, an error, or Stop.
    void ReadAhead() {
        Guarded([this](std::unique_lock<Monitor>& Lock) {
            while (!fEnd) {
                fMonitor.Wait(Lock, [this] { return Quit() || fRead < fWritten + PipeBuffers; });
                if (Quit()) return;
                const uint64_t s = fRead;
                Lock.unlock();
                const std::size_t n = fIn.ReadFull(fMemory.Buffer(s), PipeStep);
                Lock.lock();
                fSizes[s % PipeBuffers] = n;
                fEnd = n < PipeStep;
                ++fRead;
                fMonitor.WakeAll();
            }
        });
    }

    // Writes finished buffers until the last one, an error, or Stop.
    void WriteBehind() {
        Guarded([this](std::unique_lock<Monitor>& Lock) {
            while (!(fEnd && fWritten == fRead)) {
                fMonitor.Wait(Lock,
                              [this] { return Quit() || fWritten < fWorked || (fEnd && fWritten == fRead); });
                if (Quit()) return;
                if (fWritten == fWorked) continue;
                const uint64_t s = fWritten;
                Lock.unlock();
                fOut->Write(fMemory.Buffer(s), fSizes[s % PipeBuffers]);
                Lock.lock();
                ++fWritten;
                fMonitor.WakeAll();
            }
        });
    }

    // The caller's side: every buffer through Work in order, then waits for the last one to be written.
    void Drive(Chunker& Chunks) {
        for (uint64_t s = 0;; ++s) {
            std::size_t Size;
            {
                std::unique_lock Lock(fMonitor);
                fMonitor.Wait(Lock, [&] { return fError || s < fRead; });
                if (fError) return;
                Size = fSizes[s % PipeBuffers];
            }
            Chunks(fMemory.Buffer(s), Size);
            {
                std::lock_guard Lock(fMonitor);
                ++fWorked;
                if (!fOut) fWritten = fWorked;  // nothing to write: the buffer is free again
            }
            fMonitor.WakeAll();
            if (Size < PipeStep) break;
        }
        std::unique_lock Lock(fMonitor);
        fMonitor.Wait(Lock, [&] { return fError || fWritten == fWorked; });
    }

    void Stop() {
        {
            std::lock_guard Lock(fMonitor);
            fStopped = true;
        }
        fMonitor.WakeAll();
    }

    void RethrowError() {
        if (fError) std::rethrow_exception(fError);
    }

private:
    bool Quit() const { return fStopped || fError; }

    // Runs a thread's loop under the lock; what it throws ends the pipeline and reaches the caller.
    template <class Loop>
    void Guarded(Loop L) {
        std::unique_lock Lock(fMonitor);
        try {
            L(Lock);
        } catch (...) {
            if (!Lock.owns_lock()) Lock.lock();
            fError = std::current_exception();
            fMonitor.WakeAll();
        }
    }

    InFile& fIn;
    OutputFile* fOut;
    RingMemory fMemory{PipeBuffers};
    Monitor fMonitor;
    uint64_t fRead = 0, fWorked = 0, fWritten = 0;
    std::size_t fSizes[PipeBuffers] = {};
    bool fEnd = false, fStopped = false;
    std::exception_ptr fError;
};

// One buffer after the other on the caller's thread: for a file that fits in one buffer, where there
// is nothing to overlap, and where no thread can be started.
void PipeInline(InFile& In, OutputFile* Out, Chunker& Chunks) {
    RingMemory Memory(1);
    std::size_t n;
    do {
        n = In.ReadFull(Memory.Bytes, PipeStep);
        Chunks(Memory.Bytes, n);
        if (Out) Out->Write(Memory.Bytes, n);
    } while (n == PipeStep);
}

}  // namespace

void PipeFile(InFile& In, OutputFile* Out, const PipeWork& Work, const FileProgress& Progress,
              uint64_t Done) {
    Chunker Chunks(In, Work, Progress, Done);
    if (In.Size() < PipeStep) return PipeInline(In, Out, Chunks);

    Ring R(In, Out);
    // Ends and joins the threads on every way out, Work or Progress throwing included; nothing leaves
    // while a thread may still touch In or Out.
    struct Threads {
        Ring& R;
        std::thread Writer, Reader;
        ~Threads() {
            R.Stop();
            if (Writer.joinable()) Writer.join();
            if (Reader.joinable()) Reader.join();
        }
    };
    {
        Threads T{R, {}, {}};
        try {
            // The writer first: it waits for finished buffers, so if the reader cannot start either,
            // nothing has been read yet and the inline loop can take the whole file.
            if (Out) T.Writer = std::thread([&R] { R.WriteBehind(); });
            T.Reader = std::thread([&R] { R.ReadAhead(); });
        } catch (const std::system_error&) {
            R.Stop();
            if (T.Writer.joinable()) T.Writer.join();
            return PipeInline(In, Out, Chunks);
        }
        R.Drive(Chunks);
    }
    R.RethrowError();
}

}  // namespace qmx::workbench
