/*
 * Gives a test a folder of its own and reads or writes files whole, in binary mode so that line
 * ends stay as given.
 */
#include "support/files.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qmxtest {

ScratchDir::ScratchDir(const std::string& Prefix) {
    // The clock and a counter keep concurrent suites and repeated fixtures apart.
    static std::atomic<unsigned> Counter{0};
    const auto Stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        Dir = std::filesystem::temp_directory_path() /
              (Prefix + "-" + std::to_string(Stamp) + "-" + std::to_string(Counter++));
        // False means the name is already taken; the next attempt has a new counter value.
        if (std::filesystem::create_directory(Dir)) return;
    }
    throw std::runtime_error("no scratch folder under " + std::filesystem::temp_directory_path().string());
}

ScratchDir::~ScratchDir() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code Ignored;
    std::filesystem::remove_all(Dir, Ignored);
}

std::string ReadFile(const std::filesystem::path& Path) {
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream Data;
    Data << In.rdbuf();
    return Data.str();
}

void WriteFile(const std::filesystem::path& Path, const std::string& Bytes) {
    // The temporary stream is flushed and closed at the end of this statement.
    std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
}

}  // namespace qmxtest
