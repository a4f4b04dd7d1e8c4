// The rows that bench/compare sets beside OpenSSL, Botan and PHP: every registered engine over a 1 MiB
// buffer in place, named "Peer/<peer's name>/<mode>" so the script can match them to the peers' figures.
// An engine with fast paths gets its rows again on each narrower path, as on a processor whose widest it
// is ("Peer/<name> without <the wider paths>/<mode>", those paths' features masked), and on its portable
// code ("Peer/<name> portable/<mode>").
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engines/cpu.h"
#include "engines/registry.h"
#include "in_place.h"

using namespace qmx;

namespace {

constexpr std::size_t MiB = 1 << 20;

// What the peers call a registered algorithm (nullptr: our Algorithm text) and the key size it is timed
// with (0: its largest); hashes are timed at their registered digest size. One algorithm may stand in
// several rows. A registered algorithm missing here still gets a row, which fails naming it.
struct PeerName {
    const char* Algorithm;
    const char* Peer;
    int32_t KeyBits;
};

constexpr PeerName PeerNames[] = {
    {"Rijndael", "AES-128", 128},    {"Rijndael", "AES-256", 256}, {"Blowfish", nullptr, 128},
    {"Cast128", "CAST-128", 0},      {"IDEA", nullptr, 0},         {"Twofish", nullptr, 0},
    {"Gost", "GOST-28147-89", 0},    {"Misty1", "MISTY1", 0},      {"SHA1", "SHA-1", 0},
    {"RipeMD-160", "RIPEMD-160", 0}, {"Haval", "HAVAL-256/5", 0},
};

constexpr bool EveryPeerNameRegistered() {
    for (const auto& n : PeerNames) {
        bool found = false;
        for (const auto& e : Registry) found |= std::string_view(e.Algorithm) == n.Algorithm;
        if (!found) return false;
    }
    return true;
}
static_assert(EveryPeerNameRegistered(), "a peer name for an algorithm the registry does not have");

using qmxbench::Make;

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
    {"CFB8-encrypt", [](TDCP_blockcipher& c, uint8_t* d, std::size_t n) { c.EncryptCFB(d, d, int32_t(n)); }},
    {"CFB8-decrypt", [](TDCP_blockcipher& c, uint8_t* d, std::size_t n) { c.DecryptCFB(d, d, int32_t(n)); }},
};

// The features masked for the life of the object (qmx::cpu::Mask).
class Masked {
public:
    explicit Masked(unsigned Features) { qmx::cpu::Mask(Features); }
    ~Masked() { qmx::cpu::Mask(0); }
    Masked(const Masked&) = delete;
    Masked& operator=(const Masked&) = delete;
};

void CipherBench(benchmark::State& state, const AlgorithmEntry& Entry, int32_t KeyBits, Operation run,
                 unsigned Mask) {
    const Masked masked(Mask);
    const std::vector<uint8_t> key(32, 0x3C);
    std::vector<uint8_t> data(MiB, 0x5A);
    auto cipher = Make<TDCP_blockcipher>(Entry);
    cipher->Init(key.data(), KeyBits, nullptr);
    qmxbench::TimeInPlace(state, data, [&](uint8_t* d, std::size_t n) { run(*cipher, d, n); });
}

void HashBench(benchmark::State& state, const AlgorithmEntry& Entry, unsigned Mask) {
    const Masked masked(Mask);
    const std::vector<uint8_t> data(MiB, 0x5A);
    auto hash = Make<TDCP_hash>(Entry);
    std::vector<uint8_t> digest(std::size_t(hash->HashSize() / 8));
    for (auto _ : state) {
        hash->Init();
        hash->Update(data.data(), int32_t(data.size()));
        hash->Final(digest.data());
        benchmark::DoNotOptimize(digest.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

// The rows of one peer name on the path that Mask leaves, named by Variant ("" for the widest).
void Register(const AlgorithmEntry& Entry, const PeerName& Name, const std::string& Variant, unsigned Mask) {
    const std::string row = std::string("Peer/") + (Name.Peer ? Name.Peer : Entry.Algorithm) + Variant + "/";
    if (Entry.Kind == AlgorithmKind::Hash) {
        benchmark::RegisterBenchmark((row + "hash").c_str(), HashBench, Entry, Mask);
        return;
    }
    const int32_t keyBits = Name.KeyBits ? Name.KeyBits : Entry.MaxKeyBits;
    for (const auto& mode : Modes)
        benchmark::RegisterBenchmark((row + mode.Name).c_str(), CipherBench, Entry, keyBits, mode.Run, Mask);
}

// The widest path, each narrower one with the features of those after it masked, and the portable code.
void Register(const AlgorithmEntry& Entry, const PeerName& Name) {
    Register(Entry, Name, "", 0);
    if (Entry.FastPaths.empty()) return;
    unsigned wider = 0;
    std::string names;
    for (std::size_t i = Entry.FastPaths.size() - 1; i > 0; --i) {
        wider |= Entry.FastPaths[i].Features;
        names = Entry.FastPaths[i].Name + (names.empty() ? "" : ", " + names);
        if (Entry.FastPaths[i - 1].Has()) Register(Entry, Name, " without " + names, wider);
    }
    Register(Entry, Name, " portable", ~0u);
}

const bool Registered = [] {
    for (const auto& entry : Registry) {
        bool named = false;
        for (const auto& name : PeerNames)
            if (std::string_view(name.Algorithm) == entry.Algorithm) {
                Register(entry, name);
                named = true;
            }
        if (!named)
            benchmark::RegisterBenchmark(
                (std::string("Peer/") + entry.Algorithm + "/no-peer-name").c_str(),
                [&entry](benchmark::State& s) {
                    s.SkipWithError(
                        (std::string(entry.Algorithm) + " has no peer name in bench/peer_bench.cpp").c_str());
                });
    }
    return true;
}();

}  // namespace
