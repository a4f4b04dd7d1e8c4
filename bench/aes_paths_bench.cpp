// Rijndael's instruction paths one beside the other on a 1 MiB buffer in place: AES-NI, VAES on 256-bit
// and on 512-bit registers (each where the processor has it), for the work whose blocks are independent.
// The dispatching cipher's rows are the Peer/AES-* ones; these show what each width gives on its own.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engines/cpu.h"
#include "engines/rijndael.h"
#include "in_place.h"

using namespace qmx;

namespace {

using Ecb = void (*)(const RijndaelCore&, const uint8_t*, uint8_t*, std::size_t);
using Cbc = void (*)(const RijndaelCore&, const uint8_t*, uint8_t*, std::size_t, uint8_t*);

const struct {
    const char* Name;
    bool Has;
    Ecb Encrypt, Decrypt;
    Cbc DecryptCBC;
} Paths[] = {
    {"AES-NI", qmx::cpu::HasAesNi(), rijndael::aesni::Encrypt, rijndael::aesni::Decrypt,
     rijndael::aesni::DecryptCBC},
    {"VAES-256", qmx::cpu::HasVaes256(), rijndael::vaes256::Encrypt, rijndael::vaes256::Decrypt,
     rijndael::vaes256::DecryptCBC},
    {"VAES-512", qmx::cpu::HasVaes256() && __builtin_cpu_supports("avx512f"), rijndael::vaes512::Encrypt,
     rijndael::vaes512::Decrypt, rijndael::vaes512::DecryptCBC},
};

template <class Run>
void PathBench(benchmark::State& state, int Bits, Run run) {
    constexpr std::size_t Size = 1 << 20;
    const std::vector<uint8_t> Key(32, 0x3C);
    std::vector<uint8_t> Data(Size, 0x5A);
    uint8_t Chain[16] = {};
    RijndaelCore Core;
    Core.SetKey(Key.data(), Bits);
    qmxbench::TimeInPlace(state, Data, [&](uint8_t* d, std::size_t n) { run(Core, d, n / 16, Chain); });
    Core.Burn();
}

const bool Registered = [] {
    for (const auto& P : Paths) {
        if (!P.Has) continue;
        for (int Bits : {128, 192, 256}) {
            const std::string Row = std::string("AesPath/") + P.Name + "/AES-" + std::to_string(Bits) + "/";
            benchmark::RegisterBenchmark((Row + "ECB-encrypt").c_str(), [&P, Bits](benchmark::State& s) {
                PathBench(s, Bits, [&P](const RijndaelCore& C, uint8_t* d, std::size_t n, uint8_t*) {
                    P.Encrypt(C, d, d, n);
                });
            });
            benchmark::RegisterBenchmark((Row + "ECB-decrypt").c_str(), [&P, Bits](benchmark::State& s) {
                PathBench(s, Bits, [&P](const RijndaelCore& C, uint8_t* d, std::size_t n, uint8_t*) {
                    P.Decrypt(C, d, d, n);
                });
            });
            benchmark::RegisterBenchmark((Row + "CBC-decrypt").c_str(), [&P, Bits](benchmark::State& s) {
                PathBench(s, Bits, [&P](const RijndaelCore& C, uint8_t* d, std::size_t n, uint8_t* c) {
                    P.DecryptCBC(C, d, d, n, c);
                });
            });
        }
    }
    return true;
}();

}  // namespace
