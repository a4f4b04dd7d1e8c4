#include <windows.h>

#include "platform/monitor.h"

namespace qmx {

struct Monitor::State {
    SRWLOCK Lock = SRWLOCK_INIT;
    CONDITION_VARIABLE Changed = CONDITION_VARIABLE_INIT;
};

Monitor::Monitor() : fState(std::make_unique<State>()) {}
Monitor::~Monitor() = default;

void Monitor::lock() { AcquireSRWLockExclusive(&fState->Lock); }
void Monitor::unlock() { ReleaseSRWLockExclusive(&fState->Lock); }

// Without a time limit the wait ends only when woken, so it cannot fail.
void Monitor::Wait() { SleepConditionVariableSRW(&fState->Changed, &fState->Lock, INFINITE, 0); }

void Monitor::WakeAll() { WakeAllConditionVariable(&fState->Changed); }

}  // namespace qmx
