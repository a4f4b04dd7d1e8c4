/*
 * Times two hashes over a buffer of repeated bytes, with every pass running the full Init, Update
 * and Final sequence.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engines/haval.h"
#include "engines/rmd160.h"

namespace {

template <class Hash>
void BM_Hash(benchmark::State& state) {
    std::vector<uint8_t> data(std::size_t(state.range(0)), 0x5A);
    // Room for 256 bits; RIPEMD-160 fills only 20 bytes.
    uint8_t digest[32];
    Hash hash;
    for (auto _ : state) {
        hash.Init();
        hash.Update(data.data(), int32_t(data.size()));
        hash.Final(digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Hash<TDCP_rmd160>)->Name("BM_Rmd160")->Arg(1 << 20);
BENCHMARK(BM_Hash<TDCP_haval>)->Name("BM_Haval256")->Arg(1 << 20);

}  // namespace
