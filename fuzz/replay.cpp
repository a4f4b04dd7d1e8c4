// main() for a fuzz target built without libFuzzer: feeds each file named, and each file in a folder
// named, to LLVMFuzzerTestOneInput once, in name order. The normal build links every target with it and
// its tests replay the seed corpora, so a target that no longer builds or whose invariant breaks on a
// seed fails there too. Like libFuzzer it hands over a buffer of exactly the input's size; a broken
// invariant aborts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> Inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path Named(argv[i]);
        if (!fs::is_directory(Named)) {
            Inputs.push_back(Named);
            continue;
        }
        std::vector<fs::path> Files;
        for (const auto& Entry : fs::directory_iterator(Named))
            if (Entry.is_regular_file()) Files.push_back(Entry.path());
        std::sort(Files.begin(), Files.end());
        Inputs.insert(Inputs.end(), Files.begin(), Files.end());
    }
    if (Inputs.empty()) {
        std::fprintf(stderr, "usage: %s FILE|FOLDER...  (no input found)\n", argv[0]);
        return 2;
    }
    for (const auto& Path : Inputs) {
        std::ifstream In(Path, std::ios::binary);
        if (!In) {
            std::fprintf(stderr, "%s: cannot open\n", Path.string().c_str());
            return 2;
        }
        const std::string Bytes(std::istreambuf_iterator<char>(In), {});
        const auto Data = std::make_unique<uint8_t[]>(std::max<std::size_t>(Bytes.size(), 1));
        std::memcpy(Data.get(), Bytes.data(), Bytes.size());
        LLVMFuzzerTestOneInput(Data.get(), Bytes.size());
    }
    std::printf("%zu inputs replayed\n", Inputs.size());
    return 0;
}
