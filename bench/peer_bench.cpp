// The rows that bench/compare sets beside OpenSSL, Botan and PHP: every engine over a 1 MiB buffer in
// place, named "Peer/<algorithm>/<mode>" so the script can match them to the peers' figures.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engines/blowfish.h"
#include "engines/cast128.h"
#include "engines/gost.h"
#include "engines/haval.h"
#include "engines/idea.h"
#include "engines/misty1.h"
#include "engines/rijndael.h"
#include "engines/rmd160.h"
#include "engines/sha1.h"
#include "engines/twofish.h"

namespace {

constexpr std::size_t MiB = 1 << 20;

struct CipherRow {
    const char* Name;
    int32_t KeyBits;
    std::function<std::unique_ptr<TDCP_blockcipher>()> Make;
};

template <class T>
std::function<std::unique_ptr<TDCP_blockcipher>()> Maker() {
    return [] { return std::make_unique<T>(); };
}

const CipherRow Ciphers[] = {
    {"AES-128", 128, Maker<TDCP_rijndael>()},   {"AES-256", 256, Maker<TDCP_rijndael>()},
    {"Blowfish", 128, Maker<TDCP_blowfish>()},  {"CAST-128", 128, Maker<TDCP_cast128>()},
    {"IDEA", 128, Maker<TDCP_idea>()},          {"Twofish", 256, Maker<TDCP_twofish>()},
    {"GOST-28147-89", 256, Maker<TDCP_gost>()}, {"MISTY1", 128, Maker<TDCP_misty1>()},
};

using Operation = void (*)(TDCP_blockcipher&, uint8_t*, std::size_t);

const struct {
    const char* Name;
    Operation Run;
} Modes[] = {
    {"ECB-encrypt", [](TDCP_blockcipher& c, uint8_t* d,
                       std::size_t n) { c.EncryptECBBlocks(d, d, n / (c.BlockSize() / 8)); }},
    {"ECB-decrypt", [](TDCP_blockcipher& c, uint8_t* d,
                       std::size_t n) { c.DecryptECBBlocks(d, d, n / (c.BlockSize() / 8)); }},
    {"CBC-encrypt", [](TDCP_blockcipher& c, uint8_t* d, std::size_t n) { c.EncryptCBC(d, d, int32_t(n)); }},
    {"CBC-decrypt", [](TDCP_blockcipher& c, uint8_t* d, std::size_t n) { c.DecryptCBC(d, d, int32_t(n)); }},
};

void CipherBench(benchmark::State& state, const CipherRow& row, Operation run) {
    const std::vector<uint8_t> key(32, 0x3C);
    std::vector<uint8_t> data(MiB, 0x5A);
    auto cipher = row.Make();
    cipher->Init(key.data(), row.KeyBits, nullptr);
    for (auto _ : state) {
        run(*cipher, data.data(), data.size());
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

void HashBench(benchmark::State& state, const std::function<std::unique_ptr<TDCP_hash>()>& make) {
    const std::vector<uint8_t> data(MiB, 0x5A);
    auto hash = make();
    std::vector<uint8_t> digest(std::size_t(hash->HashSize() / 8));
    for (auto _ : state) {
        hash->Init();
        hash->Update(data.data(), int32_t(data.size()));
        hash->Final(digest.data());
        benchmark::DoNotOptimize(digest.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

const bool Registered = [] {
    for (const auto& row : Ciphers)
        for (const auto& mode : Modes)
            benchmark::RegisterBenchmark(
                (std::string("Peer/") + row.Name + "/" + mode.Name).c_str(),
                [&row, run = mode.Run](benchmark::State& s) { CipherBench(s, row, run); });
    benchmark::RegisterBenchmark("Peer/SHA-1/hash", [](benchmark::State& s) {
        HashBench(s, [] { return std::make_unique<TDCP_sha1>(); });
    });
    benchmark::RegisterBenchmark("Peer/RIPEMD-160/hash", [](benchmark::State& s) {
        HashBench(s, [] { return std::make_unique<TDCP_rmd160>(); });
    });
    benchmark::RegisterBenchmark("Peer/HAVAL-256/5/hash", [](benchmark::State& s) {
        HashBench(s, [] {
            auto h = std::make_unique<TDCP_haval>();
            h->SetHashSize(256);
            return h;
        });
    });
    return true;
}();

}  // namespace
