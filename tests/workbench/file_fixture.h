// Shared pieces of the file command tests: a scratch folder, whole-file reading and writing, and the
// set of ciphers to run every case with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engines/algorithms.h"
#include "engines/cipher_frame.h"

namespace qmxtest {

// A small invertible block function on the shared frame, so the file commands are exercised with both
// block sizes and both key-size rules (MaxKeySize below and above 256) even where few real ciphers
// are registered. Not a cipher: byte i of the block is mixed with key byte i and its neighbour.
template <int32_t Bits, int32_t MaxBits>
struct ToyCore {
    static constexpr const char* Name = Bits == 64 ? "Toy64" : "Toy128";
    static constexpr int32_t Id = 99, BlockBits = Bits, MaxKeyBits = MaxBits;
    static constexpr int BS = Bits / 8;
    uint8_t Key[BS] = {};

    void SetKey(const uint8_t* K, int32_t KeyBits) {
        std::memset(Key, 0, BS);
        for (int32_t i = 0; i < KeyBits / 8; ++i) Key[i % BS] = uint8_t(Key[i % BS] * 3 + K[i]);
    }
    void Encrypt(const uint8_t* In, uint8_t* Out) const {
        uint8_t t[BS];
        std::memcpy(t, In, BS);
        for (int r = 0; r < 4; ++r)
            for (int i = 0; i < BS; ++i) t[i] = uint8_t(((t[i] ^ Key[i]) + t[(i + BS - 1) % BS]) * 5 + r);
        std::memcpy(Out, t, BS);
    }
    void Decrypt(const uint8_t* In, uint8_t* Out) const {
        uint8_t t[BS];
        std::memcpy(t, In, BS);
        for (int r = 3; r >= 0; --r)
            for (int i = BS - 1; i >= 0; --i)
                t[i] = uint8_t((uint8_t((t[i] - r) * 205) - t[(i + BS - 1) % BS]) ^
                               Key[i]);  // 205 = 1/5 mod 256
        std::memcpy(Out, t, BS);
    }
    void Burn() { std::memset(Key, 0xFF, BS); }
};

class Toy64 final : public TDCP_cipherframe<ToyCore<64, 448>> {
public:
    using TDCP_cipherframe::TDCP_cipherframe;
};
class Toy128 final : public TDCP_cipherframe<ToyCore<128, 128>> {
public:
    using TDCP_cipherframe::TDCP_cipherframe;
};

// The registered algorithm objects and the two toy ciphers, all owned by one component.
struct Algorithms {
    TComponent Owner{nullptr};
    Algorithms() {
        CreateAlgorithmComponents(Owner);
        new Toy64(&Owner);
        new Toy128(&Owner);
    }
    std::vector<TDCP_blockcipher*> Ciphers() const { return OwnedCiphers(Owner); }
    std::vector<TDCP_hash*> Hashes() const { return OwnedHashes(Owner); }
};

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of a fresh random name: create_directory tells whether it is new.
        std::random_device Random;
        do dir_ = std::filesystem::temp_directory_path() / ("qmx-files-" + std::to_string(Random()));
        while (!std::filesystem::create_directory(dir_));
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& Name) const { return (dir_ / Name).string(); }

    static void Write(const std::string& FileName, const std::string& Bytes) {
        std::ofstream(FileName, std::ios::binary | std::ios::trunc) << Bytes;
    }
    static std::string Read(const std::string& FileName) {
        std::ifstream in(FileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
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

    std::filesystem::path dir_;
};

}  // namespace qmxtest
