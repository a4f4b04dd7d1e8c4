// SHA-1's compression paths one beside the other on a 1 MiB buffer: portable, the vector message
// schedule and the SHA instructions, each where the processor has it. The dispatching hash's rows are
// Hash/SHA1 and Hash/SHA1/Portable; these show what each path gives on its own, as on a processor whose
// widest path it is.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engines/cpu.h"
#include "engines/sha1.h"

namespace {

const struct {
    const char* Name;
    bool Has;
    void (*Compress)(uint32_t*, const uint8_t*, std::size_t);
} Paths[] = {
    {"Portable", true, sha1::CompressPortable},
    {"SSSE3", qmx::cpu::HasSsse3(), sha1::CompressSsse3},
    {"SHA-NI", qmx::cpu::HasShaNi(), sha1::CompressShaNi},
};

void PathBench(benchmark::State& state, void (*Compress)(uint32_t*, const uint8_t*, std::size_t)) {
    const std::vector<uint8_t> Data(1 << 20, 0x5A);
    uint32_t H[5] = {};
    for (auto _ : state) {
        Compress(H, Data.data(), Data.size() / 64);
        benchmark::DoNotOptimize(H);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Data.size()));
}

const bool Registered = [] {
    for (const auto& P : Paths)
        if (P.Has)
            benchmark::RegisterBenchmark((std::string("Sha1Path/") + P.Name).c_str(), PathBench, P.Compress);
    return true;
}();

}  // namespace
