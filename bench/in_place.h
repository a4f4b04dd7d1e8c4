// What the engine benchmarks share: a registered algorithm's object, and the timing of work over a buffer
// in place.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engines/registry.h"

namespace qmxbench {

// A fresh object of the entry's class, without an owner.
template <class T>
std::unique_ptr<T> Make(const qmx::AlgorithmEntry& Entry) {
    return std::unique_ptr<T>(dynamic_cast<T*>(Entry.Create(nullptr)));
}

// Times Run(data, size) over Data, counting its bytes as processed.
template <class Run>
void TimeInPlace(benchmark::State& state, std::vector<uint8_t>& Data, Run run) {
    for (auto _ : state) {
        run(Data.data(), Data.size());
        benchmark::DoNotOptimize(Data.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Data.size()));
}

}  // namespace qmxbench
