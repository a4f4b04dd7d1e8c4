// IDEA's vector paths one beside the other on a 1 MiB buffer in place: SSE2 (eight blocks at a time) and
// AVX2 (sixteen), each where the processor has it. The dispatching cipher's rows are Cipher/IDEA/*; these
// show what each width gives on its own.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engines/cpu.h"
#include "engines/idea.h"
#include "engines/idea_lanes.h"
#include "in_place.h"

using namespace qmx;

namespace {

const struct {
    const char* Name;
    bool Has;
    std::size_t (*Crypt)(const uint8_t*, uint8_t*, const uint16_t*, std::size_t);
} Paths[] = {
    {"SSE2", qmx::cpu::HasSse2(), idea::simd::CryptSse2},
    {"AVX2", qmx::cpu::HasAvx2(), idea::simd::CryptAvx2},
};

void PathBench(benchmark::State& state,
               std::size_t (*Crypt)(const uint8_t*, uint8_t*, const uint16_t*, std::size_t), bool Decrypt) {
    constexpr std::size_t Size = 1 << 20;
    const std::vector<uint8_t> Key(16, 0x3C);
    std::vector<uint8_t> Data(Size, 0x5A);
    IdeaCore Core;
    Core.SetKey(Key.data(), 128);
    const uint16_t* K = Decrypt ? Core.DK : Core.EK;
    qmxbench::TimeInPlace(state, Data, [&](uint8_t* d, std::size_t n) { Crypt(d, d, K, n / 8); });
    Core.Burn();
}

const bool Registered = [] {
    for (const auto& P : Paths) {
        if (!P.Has) continue;
        const std::string Row = std::string("IdeaPath/") + P.Name + "/";
        benchmark::RegisterBenchmark((Row + "ECB-encrypt").c_str(), PathBench, P.Crypt, false);
        benchmark::RegisterBenchmark((Row + "ECB-decrypt").c_str(), PathBench, P.Crypt, true);
    }
    return true;
}();

}  // namespace
