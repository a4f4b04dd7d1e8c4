// Key set-up and throughput of every registered engine, from the algorithm list: rows
// Cipher/<Algorithm>/KeySetup/<bits>, Cipher/<Algorithm>/<mode> over 1 MiB in place under the largest key
// (CFB-8 over 64 KiB: one block encryption per byte, the mode of the request file's lines), and
// Hash/<Algorithm> over 1 MiB. An algorithm with fast paths gets each throughput row twice: labelled
// with the paths this processor has, and again with "/Portable" on the portable code.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engines/cpu.h"
#include "engines/registry.h"
#include "in_place.h"

using namespace qmx;

namespace {

constexpr std::size_t MiB = 1 << 20;

const std::vector<uint8_t> Key = [] {
    std::vector<uint8_t> k(56);
    for (std::size_t i = 0; i < k.size(); ++i) k[i] = uint8_t(0x3C + 17 * i);
    return k;
}();

using qmxbench::Make;

void KeySetup(benchmark::State& state, const AlgorithmEntry& Entry, int32_t Bits) {
    auto c = Make<TDCP_blockcipher>(Entry);
    for (auto _ : state) {
        c->Init(Key.data(), Bits, nullptr);
        benchmark::ClobberMemory();
    }
}

using Operation = void (*)(TDCP_blockcipher&, uint8_t*, std::size_t);

const struct {
    const char* Name;
    std::size_t Bytes;
    Operation Run;
} Modes[] = {
    {"ECB-encrypt", MiB,
     [](TDCP_blockcipher& c, uint8_t* d, std::size_t n) {
         c.EncryptECBBlocks(d, d, n / (c.BlockSize() / 8));
     }},
    {"ECB-decrypt", MiB,
     [](TDCP_blockcipher& c, uint8_t* d, std::size_t n) {
         c.DecryptECBBlocks(d, d, n / (c.BlockSize() / 8));
     }},
    {"CBC-encrypt", MiB,
     [](TDCP_blockcipher& c, uint8_t* d, std::size_t n) { c.EncryptCBC(d, d, int32_t(n)); }},
    {"CBC-decrypt", MiB,
     [](TDCP_blockcipher& c, uint8_t* d, std::size_t n) { c.DecryptCBC(d, d, int32_t(n)); }},
    {"CFB8-encrypt", MiB / 16,
     [](TDCP_blockcipher& c, uint8_t* d, std::size_t n) { c.EncryptCFB(d, d, int32_t(n)); }},
    {"CFB8-decrypt", MiB / 16,
     [](TDCP_blockcipher& c, uint8_t* d, std::size_t n) { c.DecryptCFB(d, d, int32_t(n)); }},
};

// The portable code forced for the life of the object, or the paths of Entry this processor has named in
// the row's label.
class OnPath {
public:
    OnPath(benchmark::State& state, const AlgorithmEntry& Entry, bool Portable) {
        qmx::cpu::ForcePortable(Portable);
        std::string names;
        for (const FastPath& p : Entry.FastPaths)
            if (p.Has()) names += (names.empty() ? "" : ", ") + std::string(p.Name);
        if (!Portable && !names.empty()) state.SetLabel(names);
    }
    ~OnPath() { qmx::cpu::ForcePortable(false); }
    OnPath(const OnPath&) = delete;
    OnPath& operator=(const OnPath&) = delete;
};

void Throughput(benchmark::State& state, const AlgorithmEntry& Entry, Operation Run, std::size_t Bytes,
                bool Portable) {
    const OnPath path(state, Entry, Portable);
    auto c = Make<TDCP_blockcipher>(Entry);
    c->Init(Key.data(), c->MaxKeySize(), nullptr);
    std::vector<uint8_t> data(Bytes, 0x5A);
    qmxbench::TimeInPlace(state, data, [&](uint8_t* d, std::size_t n) { Run(*c, d, n); });
}

void Digest(benchmark::State& state, const AlgorithmEntry& Entry, bool Portable) {
    const OnPath path(state, Entry, Portable);
    auto h = Make<TDCP_hash>(Entry);
    const std::vector<uint8_t> data(MiB, 0x5A);
    uint8_t digest[32];
    for (auto _ : state) {
        h->Init();
        h->Update(data.data(), int32_t(data.size()));
        h->Final(digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(MiB));
}

const bool Registered = [] {
    for (const auto& Entry : Registry) {
        const std::string Name = Entry.Algorithm;
        std::vector<bool> Paths = {false};
        if (!Entry.FastPaths.empty()) Paths.push_back(true);
        if (Entry.Kind == AlgorithmKind::Hash) {
            for (bool Portable : Paths)
                benchmark::RegisterBenchmark(("Hash/" + Name + (Portable ? "/Portable" : "")).c_str(), Digest,
                                             Entry, Portable);
            continue;
        }
        std::vector<int32_t> KeySizes = {128};
        if (Entry.MaxKeyBits != 128) KeySizes.push_back(Entry.MaxKeyBits);
        for (int32_t Bits : KeySizes)
            benchmark::RegisterBenchmark(("Cipher/" + Name + "/KeySetup/" + std::to_string(Bits)).c_str(),
                                         KeySetup, Entry, Bits);
        for (bool Portable : Paths)
            for (const auto& m : Modes)
                benchmark::RegisterBenchmark(
                    ("Cipher/" + Name + "/" + m.Name + (Portable ? "/Portable" : "")).c_str(), Throughput,
                    Entry, m.Run, m.Bytes, Portable);
    }
    return true;
}();

}  // namespace
