// A lock and a condition to wait for under it, for the threads of the file commands' pipeline, made of
// the platform's own primitives: a slim reader/writer lock and a condition variable on Windows, which
// wait inside the process (no kernel object per hand-off, and under Wine no round trip to its server
// where the C++ runtime's condition variable releases a semaphore); std::mutex and
// std::condition_variable elsewhere (monitor_posix.cpp, monitor_win32.cpp).
//
// It meets BasicLockable, so std::unique_lock<Monitor> and std::lock_guard<Monitor> hold it.
#pragma once

#include <memory>
#include <mutex>

namespace qmx {

class Monitor {
public:
    Monitor();
    ~Monitor();
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

    void lock();
    void unlock();

    // Under the lock: releases it until WakeAll (or a spurious wake-up) and holds it again on return.
    void Wait();
    // Waits under Lock until Ready() holds.
    template <class Predicate>
    void Wait([[maybe_unused]] std::unique_lock<Monitor>& Lock, Predicate Ready) {
        while (!Ready()) Wait();
    }
    // Wakes every thread waiting; callable with or without the lock.
    void WakeAll();

private:
    struct State;
    std::unique_ptr<State> fState;
};

}  // namespace qmx
