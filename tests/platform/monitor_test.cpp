// The pipeline's lock and condition on this platform's own primitives: a value handed back and forth
// between two threads, each waiting for its turn, arrives at every step and in order; a wait for a
// condition that already holds returns at once.
#include "platform/monitor.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

TEST(Monitor, ThreadsTakeTurnsThroughWaitAndWakeAll) {
    qmx::Monitor m;
    int next = 0;  // even: the main thread's turn, odd: the helper's
    std::vector<int> seen;
    constexpr int Turns = 2000;
    std::thread helper([&] {
        for (int i = 1; i < Turns; i += 2) {
            std::unique_lock lock(m);
            m.Wait(lock, [&] { return next == i; });
            seen.push_back(i);
            ++next;
            m.WakeAll();
        }
    });
    for (int i = 0; i < Turns; i += 2) {
        std::unique_lock lock(m);
        m.Wait(lock, [&] { return next == i; });
        seen.push_back(i);
        ++next;
        lock.unlock();
        m.WakeAll();  // without the lock, as the pipeline does
    }
    helper.join();
    ASSERT_EQ(seen.size(), std::size_t(Turns));
    for (int i = 0; i < Turns; ++i) ASSERT_EQ(seen[std::size_t(i)], i);
}

TEST(Monitor, WaitForWhatAlreadyHoldsReturnsAtOnce) {
    qmx::Monitor m;
    std::unique_lock lock(m);
    m.Wait(lock, [] { return true; });
    EXPECT_TRUE(lock.owns_lock());
}

}  // namespace
