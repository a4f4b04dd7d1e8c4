// Key set-up and bulk throughput of Rijndael, Twofish and MISTY1 (ECB and CBC over 1 MiB buffers).
#include <benchmark/benchmark.h>

#include <vector>

#include "engines/misty1.h"
#include "engines/rijndael.h"
#include "engines/twofish.h"

namespace {

constexpr std::size_t MiB = 1 << 20;

// 256 bits, the largest size asked for below; shorter keys use the leading bytes, such as the
// first 20 for 160 bits.
const uint8_t Key[32] = {0x60, 0x3D, 0xEB, 0x10, 0x15, 0xCA, 0x71, 0xBE, 0x2B, 0x73, 0xAE,
                         0xF0, 0x85, 0x7D, 0x77, 0x81, 0x1F, 0x35, 0x2C, 0x07, 0x3B, 0x61,
                         0x08, 0xD7, 0x2D, 0x98, 0x10, 0xA3, 0x09, 0x14, 0xDF, 0xF4};

// state.range(0): key size in bits.
template <class Cipher>
void BM_KeySetup(benchmark::State& state) {
    Cipher c;
    for (auto _ : state) {
        c.Init(Key, int32_t(state.range(0)), nullptr);
        // Nothing reads the key schedule afterwards, so this barrier makes the compiler treat its
        // writes to memory as needed.
        benchmark::ClobberMemory();
    }
}

enum class Op { EncryptECB, DecryptECB, EncryptCBC, DecryptCBC };

// One operation over a 1 MiB buffer in place, under the largest key.
template <class Cipher, Op Operation>
void BM_Bulk(benchmark::State& state) {
    Cipher c;
    c.Init(Key, c.MaxKeySize(), nullptr);
    std::vector<uint8_t> data(MiB, 0x5A);
    // Counted from the cipher's own block size in bits: 128-bit Rijndael and Twofish blocks give
    // 65536 per pass, 64-bit MISTY1 blocks 131072.
    const std::size_t blocks = MiB / std::size_t(c.BlockSize() / 8);
    for (auto _ : state) {
        switch (Operation) {
            case Op::EncryptECB:
                c.EncryptECBBlocks(data.data(), data.data(), blocks);
                break;
            case Op::DecryptECB:
                c.DecryptECBBlocks(data.data(), data.data(), blocks);
                break;
            case Op::EncryptCBC:
                // The CBC calls take a length in bytes as int32_t, unlike the block count of the
                // ECB calls, so a buffer must stay below 2 GiB.
                c.EncryptCBC(data.data(), data.data(), int32_t(MiB));
                break;
            case Op::DecryptCBC:
                c.DecryptCBC(data.data(), data.data(), int32_t(MiB));
                break;
        }
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(MiB));
}

BENCHMARK(BM_KeySetup<TDCP_rijndael>)->Arg(128)->Arg(160)->Arg(256);
BENCHMARK(BM_KeySetup<TDCP_twofish>)->Arg(128)->Arg(160)->Arg(256);
// MISTY1 is defined for 128-bit keys alone, hence the single row.
BENCHMARK(BM_KeySetup<TDCP_misty1>)->Arg(128);

#define QMX_BULK(Cipher)                        \
    BENCHMARK(BM_Bulk<Cipher, Op::EncryptECB>); \
    BENCHMARK(BM_Bulk<Cipher, Op::DecryptECB>); \
    BENCHMARK(BM_Bulk<Cipher, Op::EncryptCBC>); \
    BENCHMARK(BM_Bulk<Cipher, Op::DecryptCBC>)
QMX_BULK(TDCP_rijndael);
QMX_BULK(TDCP_twofish);
QMX_BULK(TDCP_misty1);
#undef QMX_BULK

}  // namespace
