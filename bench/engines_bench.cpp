#include <benchmark/benchmark.h>

#include <vector>

#include "engines/sha1.h"

namespace {

void BM_Sha1(benchmark::State& state) {
    std::vector<uint8_t> data(std::size_t(state.range(0)), 0x5A);
    uint8_t digest[20];
    for (auto _ : state) {
        TDCP_sha1 hash(nullptr);
        hash.Init();
        hash.Update(data.data(), int32_t(data.size()));
        hash.Final(digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Sha1)->Arg(1 << 20);

}  // namespace
