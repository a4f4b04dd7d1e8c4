// The keying frame and the ECB, CBC and 8-bit CFB modes, written once for every cipher.
//
// A cipher supplies a Core type meeting BlockCore. It may add EncryptBlocks/DecryptBlocks(const uint8_t*
// In, uint8_t* Out, size_t Count) for interleaved multi-block work, TryEncryptCBC/TryDecryptCBC(In,
// Out, Count, Chain) for a core that chains whole CBC blocks faster itself on some processors (returning
// false to leave them to the frame), and likewise TryEncryptCFB8(In, Out, Count, Register) for 8-bit
// CFB encryption. The frame calls the core directly, so the block functions inline into the mode
// loops; only the operations of TDCP_blockcipher are virtual.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "base/exception.h"
#include "engines/blockcipher.h"
#include "engines/words.h"

namespace qmx {

template <class Core>
concept BlockCore = std::default_initializable<Core> &&
    requires(Core& c, const Core& k, const uint8_t* In, uint8_t* Out, int32_t Bits) {
    { Core::Name } -> std::convertible_to<const char*>;  // the Algorithm text and message prefix
    { Core::Id } -> std::convertible_to<int32_t>;
    { Core::BlockBits } -> std::convertible_to<int32_t>;
    { Core::MaxKeyBits } -> std::convertible_to<int32_t>;
    c.SetKey(In, Bits);  // key schedule; Bits already checked by the frame
    k.Encrypt(In, Out);  // one block; In may equal Out
    k.Decrypt(In, Out);
    c.Burn();  // fill the key material with 0xFF
} &&(Core::BlockBits == 64 || Core::BlockBits == 128) && Core::MaxKeyBits % 8 == 0;

// The bulk functions of a core whose block code interleaves Lanes independent blocks: Count blocks of
// BlockBytes go Lanes at a time through Run(std::integral_constant<std::size_t, Lanes>(), In, Out), the rest
// one at a time through Run(std::integral_constant<std::size_t, 1>(), In, Out).
template <std::size_t Lanes, std::size_t BlockBytes, class Run>
inline void InLanes(const uint8_t* In, uint8_t* Out, std::size_t Count, Run run) {
    for (; Count >= Lanes; Count -= Lanes, In += BlockBytes * Lanes, Out += BlockBytes * Lanes)
        run(std::integral_constant<std::size_t, Lanes>(), In, Out);
    for (; Count > 0; --Count, In += BlockBytes, Out += BlockBytes)
        run(std::integral_constant<std::size_t, 1>(), In, Out);
}

template <BlockCore Core>
class TDCP_cipherframe : public TDCP_blockcipher {
public:
    using CoreType = Core;
    static constexpr int32_t BS = Core::BlockBits / 8;

    explicit TDCP_cipherframe(TComponent* AOwner = nullptr) : TDCP_blockcipher(AOwner) {
        fAlgorithm = Core::Name;
        fBlockSize = Core::BlockBits;
        fMaxKeySize = Core::MaxKeyBits;
        fID = Core::Id;
        Burn();
    }
    ~TDCP_cipherframe() override {
        if (fInitialized) Burn();
    }

    void Init(const void* Key, int32_t Size, const void* IVector) override {
        if (fInitialized) Burn();
        if (Size > fMaxKeySize || Size <= 0 || Size % 8 != 0)
            throw qmx::Exception(std::string(Core::Name) + ": Invalid key size - " + std::to_string(Size));
        fCore.SetKey(static_cast<const uint8_t*>(Key), Size);
        if (IVector) {
            std::memcpy(IV, IVector, BS);
        } else {
            std::memset(IV, 0xFF, BS);
            fCore.Encrypt(IV, IV);
        }
        std::memcpy(LB, IV, BS);
        fInitialized = true;
    }

    void Burn() override {
        fCore.Burn();
        qmx::wipe(IV, BS, 0xFF);
        qmx::wipe(LB, BS, 0xFF);
        fInitialized = false;
    }

    void Reset() override { std::memcpy(LB, IV, BS); }

    void EncryptECB(const void* InBlock, void* OutBlock) override {
        CheckInitialized();
        fCore.Encrypt(static_cast<const uint8_t*>(InBlock), static_cast<uint8_t*>(OutBlock));
    }
    void DecryptECB(const void* InBlock, void* OutBlock) override {
        CheckInitialized();
        fCore.Decrypt(static_cast<const uint8_t*>(InBlock), static_cast<uint8_t*>(OutBlock));
    }

    void EncryptECBBlocks(const void* InData, void* OutData, std::size_t Count) override {
        CheckInitialized();
        EncryptBlocks(static_cast<const uint8_t*>(InData), static_cast<uint8_t*>(OutData), Count);
    }
    void DecryptECBBlocks(const void* InData, void* OutData, std::size_t Count) override {
        CheckInitialized();
        DecryptBlocks(static_cast<const uint8_t*>(InData), static_cast<uint8_t*>(OutData), Count);
    }

    [[gnu::flatten]] void EncryptCBC(const void* InData, void* OutData, int32_t Size) override {
        CheckInitialized();
        if (Size <= 0) return;
        auto in = static_cast<const uint8_t*>(InData);
        auto out = static_cast<uint8_t*>(OutData);
        uint8_t T[BS];
        const std::size_t Blocks = std::size_t(Size) / BS;
        if (!TryEncryptCBC(in, out, Blocks)) {
            // The chaining block stays in T from one block to the next; LB is written once at the end.
            std::memcpy(T, LB, BS);
            for (std::size_t b = 0; b < Blocks; ++b) {
                XorWords(T, in + b * BS);
                fCore.Encrypt(T, T);
                std::memcpy(out + b * BS, T, BS);
            }
            if (Blocks > 0) std::memcpy(LB, T, BS);
        }
        in += Blocks * BS;
        out += Blocks * BS;
        PartialTail(in, out, Size % BS, T);
        qmx::wipe(T, BS, 0xFF);
    }

    void DecryptCBC(const void* InData, void* OutData, int32_t Size) override {
        CheckInitialized();
        if (Size <= 0) return;
        auto in = static_cast<const uint8_t*>(InData);
        auto out = static_cast<uint8_t*>(OutData);
        uint8_t T[BS];
        std::size_t Blocks = std::size_t(Size) / BS;
        if (TryDecryptCBC(in, out, Blocks)) {
            in += Blocks * BS;
            out += Blocks * BS;
            Blocks = 0;
        }
        // Decrypt a batch of independent blocks first, then chain: the XOR needs each block's
        // predecessor ciphertext, kept aside in C because the work may be in place. 24 blocks divide
        // evenly among the cores' 2, 3, 4, 6 or 8 interleaved lanes.
        constexpr std::size_t Batch = 24;
        uint8_t C[Batch * BS];
        while (Blocks > 0) {
            const std::size_t n = Blocks < Batch ? Blocks : Batch;
            std::memcpy(C, in, n * BS);
            DecryptBlocks(C, out, n);
            for (std::size_t b = 0; b < n; ++b) {
                const uint8_t* prev = b == 0 ? LB : C + (b - 1) * BS;
                XorWords(out + b * BS, prev);
            }
            std::memcpy(LB, C + (n - 1) * BS, BS);
            in += n * BS;
            out += n * BS;
            Blocks -= n;
        }
        qmx::wipe(C, sizeof C, 0xFF);
        PartialTail(in, out, Size % BS, T);
        qmx::wipe(T, BS, 0xFF);
    }

    void EncryptCFB(const void* InData, void* OutData, int32_t Size) override {
        Cfb8<false>(InData, OutData, Size);
    }
    void DecryptCFB(const void* InData, void* OutData, int32_t Size) override {
        Cfb8<true>(InData, OutData, Size);
    }

    std::span<const uint8_t> GetIV() const override { return {IV, std::size_t(BS)}; }
    std::span<const uint8_t> GetLB() const override { return {LB, std::size_t(BS)}; }

    // The cipher's own state, for tests of key schedules and Burn.
    const Core& KeyedCore() const { return fCore; }

private:
    // The CFB-8 shift register in 64-bit words, the block's bytes little-endian in them (byte 0, the
    // next to leave, in the low bits of the first word): a shift is two or four register operations
    // and the block reaches the cipher in whole-word stores, which its loads take straight from the
    // store buffer (a byte-wise shift of LB in memory makes every block's loads wait on byte stores).
    struct Cfb8Register {
        static constexpr int32_t Words = BS / 8;
        uint64_t W[Words];

        explicit Cfb8Register(const uint8_t* Block) {
            for (int32_t i = 0; i < Words; ++i) {
                uint64_t w = 0;
                for (int32_t b = 7; b >= 0; --b) w = (w << 8) | Block[8 * i + b];
                W[i] = w;
            }
        }
        // One store of the whole block where the compiler has 16-byte vectors: a core that loads the
        // block whole (the AES instructions) cannot take it from two 8-byte stores.
        void Store(uint8_t* Block) const {
            typedef uint64_t Block128 __attribute__((vector_size(16)));
            if constexpr (Words == 2) {
                const Block128 b = {LittleEndian(W[0]), LittleEndian(W[1])};
                std::memcpy(Block, &b, 16);
            } else {
                const uint64_t w = LittleEndian(W[0]);
                std::memcpy(Block, &w, 8);
            }
        }
        static uint64_t LittleEndian(uint64_t w) {
            return std::endian::native == std::endian::little ? w : __builtin_bswap64(w);
        }
        // Byte 0 leaves, c enters as the last byte.
        void Shift(uint8_t c) {
            for (int32_t i = 0; i + 1 < Words; ++i) W[i] = (W[i] >> 8) | (W[i + 1] << 56);
            W[Words - 1] = (W[Words - 1] >> 8) | (uint64_t(c) << 56);
        }
        void Wipe() { qmx::wipe(W, sizeof W, 0xFF); }
    };

    // 8-bit CFB: each byte is XORed with the first byte of E(LB), and the ciphertext byte (the output
    // when encrypting, the input when decrypting, read before an in-place write) shifts into LB.
    // Decryption knows every register in advance (they are the ciphertext's own bytes), so where the
    // core has bulk functions (most interleave blocks) a batch of registers goes through them at once.
    template <bool Decrypting>
    void Cfb8(const void* InData, void* OutData, int32_t Size) {
        CheckInitialized();
        if (Size <= 0) return;
        auto in = static_cast<const uint8_t*>(InData);
        auto out = static_cast<uint8_t*>(OutData);
        if constexpr (!Decrypting &&
                      requires(Core & c) { c.TryEncryptCFB8(in, out, std::size_t(Size), LB); }) {
            if (fCore.TryEncryptCFB8(in, out, std::size_t(Size), LB)) return;
        }
        Cfb8Register R(LB);
        if constexpr (Decrypting && HasBulk) {
            // 48 blocks divide evenly among the cores' 2, 3, 4, 6, 8 and 16 lanes.
            constexpr std::size_t Batch = 48;
            uint8_t K[Batch * BS];
            for (std::size_t Left = std::size_t(Size); Left > 0;) {
                const std::size_t n = Left < Batch ? Left : Batch;
                for (std::size_t j = 0; j < n; ++j) {
                    R.Store(K + j * BS);
                    R.Shift(in[j]);
                }
                fCore.EncryptBlocks(K, K, n);
                for (std::size_t j = 0; j < n; ++j) out[j] = in[j] ^ K[j * BS];
                in += n;
                out += n;
                Left -= n;
            }
            qmx::wipe(K, sizeof K, 0xFF);
        } else {
            uint8_t T[BS];
            for (int32_t i = 0; i < Size; ++i) {
                const uint8_t c = in[i];
                R.Store(T);
                fCore.Encrypt(T, T);
                const uint8_t o = c ^ T[0];
                out[i] = o;
                R.Shift(Decrypting ? c : o);
            }
            qmx::wipe(T, BS, 0xFF);
        }
        R.Store(LB);
        R.Wipe();
    }

    void CheckInitialized() const {
        if (!fInitialized) throw qmx::Exception(std::string(Core::Name) + ": Not initialized");
    }

    // The final Len bytes of a CBC call, in both directions: XOR with the first bytes of E(LB);
    // LB stays as it is.
    void PartialTail(const uint8_t* in, uint8_t* out, int32_t Len, uint8_t* T) {
        if (Len == 0) return;
        fCore.Encrypt(LB, T);
        for (int32_t i = 0; i < Len; ++i) out[i] = in[i] ^ T[i];
    }

    // o ^= p over one block, four bytes at a time: a byte loop here stalls on the block just stored.
    static void XorWords(uint8_t* o, const uint8_t* p) {
        static_assert(BS % 4 == 0);
        for (int32_t i = 0; i < BS; i += 4) {
            uint32_t x, y;
            std::memcpy(&x, o + i, 4);
            std::memcpy(&y, p + i, 4);
            x ^= y;
            std::memcpy(o + i, &x, 4);
        }
    }

    // A core may run whole CBC blocks itself (a processor-specific path); true when it did.
    bool TryEncryptCBC(const uint8_t* in, uint8_t* out, std::size_t Blocks) {
        if constexpr (requires(Core & c) { c.TryEncryptCBC(in, out, Blocks, LB); }) {
            return Blocks > 0 && fCore.TryEncryptCBC(in, out, Blocks, LB);
        } else {
            return false;
        }
    }
    bool TryDecryptCBC(const uint8_t* in, uint8_t* out, std::size_t Blocks) {
        if constexpr (requires(Core & c) { c.TryDecryptCBC(in, out, Blocks, LB); }) {
            return Blocks > 0 && fCore.TryDecryptCBC(in, out, Blocks, LB);
        } else {
            return false;
        }
    }

    static constexpr bool HasBulk = requires(Core & c, const uint8_t* in, uint8_t* out, std::size_t Count) {
        c.EncryptBlocks(in, out, Count);
    };

    void EncryptBlocks(const uint8_t* in, uint8_t* out, std::size_t Count) {
        if constexpr (HasBulk) {
            fCore.EncryptBlocks(in, out, Count);
        } else {
            for (std::size_t b = 0; b < Count; ++b) fCore.Encrypt(in + b * BS, out + b * BS);
        }
    }
    void DecryptBlocks(const uint8_t* in, uint8_t* out, std::size_t Count) {
        if constexpr (requires(Core & c) { c.DecryptBlocks(in, out, Count); }) {
            fCore.DecryptBlocks(in, out, Count);
        } else {
            for (std::size_t b = 0; b < Count; ++b) fCore.Decrypt(in + b * BS, out + b * BS);
        }
    }

    uint8_t IV[BS];
    uint8_t LB[BS];
    Core fCore;
};

}  // namespace qmx
