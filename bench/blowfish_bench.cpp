/*
 * Times Blowfish key set-up on its own, then bulk work in four modes over a buffer processed in
 * place. The mode rows share one template that keys the cipher before the timed loop, so their
 * byte rates leave set-up out. Each pass takes the previous pass's output as its input.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engines/blowfish.h"

namespace {

const uint8_t Key[20] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xF0, 0xE1,
                         0xD2, 0xC3, 0xB4, 0xA5, 0x96, 0x87, 0x78, 0x69, 0x5A, 0x4B};

// 521 block encryptions per key, as InitStr keys it (160 bits, IV derived).
void BM_BlowfishKeySetup(benchmark::State& state) {
    TDCP_blowfish Cipher;
    for (auto _ : state) {
        // The size is in bits: 160 covers exactly the 20 bytes of Key.
        Cipher.Init(Key, 160, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_BlowfishKeySetup);

template <class Run>
void Throughput(benchmark::State& state, Run run) {
    TDCP_blowfish Cipher;
    Cipher.Init(Key, 160, nullptr);
    std::vector<uint8_t> Data(std::size_t(state.range(0)), 0x5A);
    for (auto _ : state) {
        run(Cipher, Data);
        benchmark::DoNotOptimize(Data.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_BlowfishECB(benchmark::State& state) {
    Throughput(state, [](TDCP_blowfish& c, std::vector<uint8_t>& d) {
        // Takes a count of whole blocks, not bytes: 1 << 20 bytes / 8 = 131072 blocks.
        c.EncryptECBBlocks(d.data(), d.data(), d.size() / 8);
    });
}
void BM_BlowfishCBC(benchmark::State& state) {
    Throughput(state, [](TDCP_blowfish& c, std::vector<uint8_t>& d) {
        c.EncryptCBC(d.data(), d.data(), int32_t(d.size()));
    });
}
void BM_BlowfishCBCDecrypt(benchmark::State& state) {
    Throughput(state, [](TDCP_blowfish& c, std::vector<uint8_t>& d) {
        c.DecryptCBC(d.data(), d.data(), int32_t(d.size()));
    });
}
// One block encryption per byte: the mode of the request file's lines.
void BM_BlowfishCFB8(benchmark::State& state) {
    Throughput(state, [](TDCP_blowfish& c, std::vector<uint8_t>& d) {
        c.EncryptCFB(d.data(), d.data(), int32_t(d.size()));
    });
}
BENCHMARK(BM_BlowfishECB)->Arg(1 << 20);
BENCHMARK(BM_BlowfishCBC)->Arg(1 << 20);
BENCHMARK(BM_BlowfishCBCDecrypt)->Arg(1 << 20);
// A smaller buffer, since each byte costs a block encryption: 65536 of them here, against 131072
// for 1 MiB in ECB.
BENCHMARK(BM_BlowfishCFB8)->Arg(1 << 16);

}  // namespace
