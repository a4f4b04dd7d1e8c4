#include <condition_variable>
#include <mutex>

#include "platform/monitor.h"

namespace qmx {

struct Monitor::State {
    std::mutex Mutex;
    std::condition_variable Changed;
};

Monitor::Monitor() : fState(std::make_unique<State>()) {}
Monitor::~Monitor() = default;

void Monitor::lock() { fState->Mutex.lock(); }
void Monitor::unlock() { fState->Mutex.unlock(); }

void Monitor::Wait() {
    // The caller holds the mutex: adopt it for the wait and hand it back still held.
    std::unique_lock Lock(fState->Mutex, std::adopt_lock);
    fState->Changed.wait(Lock);
    Lock.release();
}

void Monitor::WakeAll() { fState->Changed.notify_all(); }

}  // namespace qmx
