// Shared pieces of the file command tests: a scratch folder with whole-file reading and writing, and the
// set of ciphers to run every case with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engines/algorithms.h"
#include "support/files.h"

namespace qmxtest {

// The registered algorithm objects, owned by one component: both block sizes, and key sizes below and
// above the 256 bits the file commands cut keys to.
struct Algorithms {
    TComponent Owner{nullptr};
    Algorithms() { qmx::CreateAlgorithmComponents(Owner); }
    std::vector<TDCP_blockcipher*> Ciphers() const { return qmx::OwnedCiphers(Owner); }
    std::vector<TDCP_hash*> Hashes() const { return qmx::OwnedHashes(Owner); }
};

class ScratchFolder : public ::testing::Test {
protected:
    std::string Path(const std::string& Name) const { return Scratch.Path(Name); }
    static void Write(const std::string& FileName, const std::string& Bytes) { WriteFile(FileName, Bytes); }
    static std::string Read(const std::string& FileName) { return ReadFile(FileName); }
    // n bytes that differ from block to block and from file to file.
    static std::string Bytes(std::size_t n, uint32_t Seed = 1) {
        std::string s(n, '\0');
        uint32_t x = Seed * 2654435761u + 1;
        for (auto& c : s) {
            x = x * 1103515245u + 12345u;
            c = char(x >> 24);
        }
        return s;
    }

    ScratchDir Scratch{"qmx-files"};
};

}  // namespace qmxtest
