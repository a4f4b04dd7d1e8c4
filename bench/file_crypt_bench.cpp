// File encryption through the workbench command against the raw CBC speed of the same cipher, for
// every registered cipher: the gap is the cost of the chunked file I/O and the key setup.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engines/algorithms.h"
#include "workbench/file_crypt.h"

using namespace qmx;
using namespace qmx::workbench;

namespace {

constexpr std::size_t FileSize = std::size_t(64) << 20;

// Owns a fresh temporary directory with the input file; the output file appears there once a
// benchmark writes it.
struct Files {
    std::string In, Out;
    Files() {
        // A writable array, because mkdtemp replaces the X characters in place.
        char Dir[] = "/tmp/qmx-bench-XXXXXX";
        if (!mkdtemp(Dir)) std::abort();
        In = std::string(Dir) + "/in";
        Out = std::string(Dir) + "/out";
        std::vector<char> Data(1 << 20, 'x');
        std::ofstream f(In, std::ios::binary);
        for (std::size_t i = 0; i < FileSize / Data.size(); ++i)
            f.write(Data.data(), std::streamsize(Data.size()));
    }
    ~Files() {
        std::remove(In.c_str());
        std::remove(Out.c_str());
        // Cuts the three characters of "/in" to get the directory back. rmdir removes only an
        // empty directory, so both files must go first.
        rmdir(In.substr(0, In.size() - 3).c_str());
    }
};

// Built on the first call, ahead of that benchmark's timed loop, and then shared by every cipher's
// rows.
Files& TheFiles() {
    static Files f;
    return f;
}

TComponent& Owner() {
    // Never deleted, so the cipher pointers held by the registered benchmarks stay valid until the
    // process ends.
    static TComponent* o = [] {
        auto* c = new TComponent(nullptr);
        CreateAlgorithmComponents(*c);
        return c;
    }();
    return *o;
}

void BM_FileEncrypt(benchmark::State& state, TDCP_blockcipher* Cipher) {
    Files& f = TheFiles();
    for (auto _ : state) {
        const FileResult r = EncryptFile(*Cipher, "bench", f.In, f.Out);
        if (!r.Ok()) state.SkipWithError(r.Message.c_str());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileSize));
}

void BM_RawCBC(benchmark::State& state, TDCP_blockcipher* Cipher) {
    std::vector<uint8_t> Buffer(8192, 'x');
    const uint8_t Key[32] = {1, 2, 3};
    // Capped at 256 bits because Key has 32 bytes; a cipher that accepts 448-bit keys would
    // otherwise read past its end.
    Cipher->Init(Key, std::min(Cipher->MaxKeySize(), int32_t(256)), nullptr);
    for (auto _ : state) {
        // 64 MiB in 8192-byte pieces is 8192 calls on one small buffer, so the same byte count as
        // the file row is reached without file I/O.
        for (std::size_t done = 0; done < FileSize; done += Buffer.size())
            Cipher->EncryptCBC(Buffer.data(), Buffer.data(), int32_t(Buffer.size()));
        benchmark::DoNotOptimize(Buffer.data());
    }
    // The cipher object is shared with the file row, so its key is cleared after the loop.
    Cipher->Burn();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileSize));
}

const bool Registered = [] {
    for (TDCP_blockcipher* c : OwnedCiphers(Owner())) {
        benchmark::RegisterBenchmark(("BM_RawCBC/" + c->Algorithm()).c_str(), BM_RawCBC, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_FileEncrypt/" + c->Algorithm()).c_str(), BM_FileEncrypt, c)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
