// Key set-up and bulk throughput of CAST-128, GOST and IDEA.
#include <benchmark/benchmark.h>

#include <vector>

#include "engines/cast128.h"
#include "engines/gost.h"
#include "engines/idea.h"

namespace {

constexpr std::size_t MiB = 1 << 20;

template <class Cipher>
void KeySetup(benchmark::State& state) {
    // 32 bytes hold keys of up to 256 bits; a cipher with a larger MaxKeySize would need a longer
    // buffer.
    const std::vector<uint8_t> key(32, 0x3C);
    Cipher c;
    const int32_t bits = c.MaxKeySize();
    for (auto _ : state) {
        c.Init(key.data(), bits, nullptr);
        benchmark::ClobberMemory();
    }
}

enum class Mode { EcbEncrypt, EcbDecrypt, CbcEncrypt, CbcDecrypt };

template <class Cipher, Mode M>
void Throughput(benchmark::State& state) {
    const std::vector<uint8_t> key(32, 0x3C);
    std::vector<uint8_t> data(MiB, 0x5A);
    Cipher c;
    // Keyed once outside the loop, so only the bulk work is timed.
    c.Init(key.data(), c.MaxKeySize(), nullptr);
    // BlockSize is in bits, so it is divided by 8 first: a 64-bit block gives 8 bytes and 131072
    // blocks per MiB.
    const std::size_t blocks = data.size() / std::size_t(c.BlockSize() / 8);
    for (auto _ : state) {
        // M is a template argument, so the case is fixed for each instantiation and the choice
        // adds no work worth timing.
        switch (M) {
            case Mode::EcbEncrypt:
                c.EncryptECBBlocks(data.data(), data.data(), blocks);
                break;
            case Mode::EcbDecrypt:
                c.DecryptECBBlocks(data.data(), data.data(), blocks);
                break;
            case Mode::CbcEncrypt:
                c.EncryptCBC(data.data(), data.data(), int32_t(data.size()));
                break;
            case Mode::CbcDecrypt:
                c.DecryptCBC(data.data(), data.data(), int32_t(data.size()));
                break;
        }
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

// Five rows per cipher. The last line has no semicolon because the place of use supplies it.
#define CIPHER_BENCHMARKS(Cipher)                    \
    BENCHMARK(KeySetup<Cipher>);                     \
    BENCHMARK(Throughput<Cipher, Mode::EcbEncrypt>); \
    BENCHMARK(Throughput<Cipher, Mode::EcbDecrypt>); \
    BENCHMARK(Throughput<Cipher, Mode::CbcEncrypt>); \
    BENCHMARK(Throughput<Cipher, Mode::CbcDecrypt>)

CIPHER_BENCHMARKS(TDCP_cast128);
CIPHER_BENCHMARKS(TDCP_gost);
CIPHER_BENCHMARKS(TDCP_idea);

}  // namespace
