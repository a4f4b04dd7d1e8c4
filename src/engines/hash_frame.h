// Init, Update, the final padding, Final and Burn, written once for every hash.
//
// A hash supplies a Core type meeting HashCore: its identity, its block, its padding and byte order, a
// chaining state H (words, stored in that order as the digest) and Compress over whole blocks. It may add
//   static int32_t RoundHashSize(int32_t);          // digest sizes it offers; without it the size is fixed
//   void Trailer(uint8_t* At, int32_t HashSize);    // bytes of the trailer in front of the length field
//   void Fold(int32_t HashSize);                    // shapes H to the digest size before it is stored
// The frame calls the core directly, so Compress inlines into the feeding loop; only the operations of
// TDCP_hash are virtual.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "base/exception.h"
#include "engines/hash.h"
#include "engines/hash_blocks.h"
#include "engines/words.h"

namespace qmx {

template <class Core>
concept HashCore = std::is_trivially_copyable_v<Core> && std::default_initializable<Core> &&
    requires(Core& c, const uint8_t* Blocks, std::size_t Count) {
    { Core::Name } -> std::convertible_to<const char*>;       // the Algorithm text
    { Core::ErrorName } -> std::convertible_to<const char*>;  // prefix of its messages
    { Core::Id } -> std::convertible_to<int32_t>;
    { Core::DigestBits } -> std::convertible_to<int32_t>;  // the size after construction
    { Core::BlockBytes } -> std::convertible_to<std::size_t>;
    { Core::PadByte } -> std::convertible_to<uint8_t>;           // the first byte of the padding
    { Core::TrailerBytes } -> std::convertible_to<std::size_t>;  // 64-bit length and any extra
    { Core::Order } -> std::convertible_to<std::endian>;         // of the length field and digest
    { c.H[0] } -> std::same_as<uint32_t&>;
    c.Init();
    c.Compress(Blocks, Count);
} && Core::TrailerBytes >= 8 && Core::TrailerBytes < Core::BlockBytes&& Core::DigestBits % 32 == 0 &&
    Core::DigestBits <= int32_t(sizeof(Core::H) * 8);

template <HashCore Core>
class TDCP_hashframe : public TDCP_hash {
public:
    using CoreType = Core;

    explicit TDCP_hashframe(TComponent* AOwner = nullptr) : TDCP_hash(AOwner) {
        Burn();
        fAlgorithm = Core::Name;
        fHashSize = Core::DigestBits;
        fID = Core::Id;
    }
    ~TDCP_hashframe() override {
        if (fInitialized) Burn();
    }

    // Leaves the state alone, so a size set between Init and Final applies to that Final.
    void SetHashSize(int32_t Value) override {
        if constexpr (SizeVaries) fHashSize = Core::RoundHashSize(Value);
    }

    void Init() override {
        Burn();
        fCore.Init();
        fInitialized = true;
    }

    void Burn() override {
        fBits = 0;
        fIndex = 0;
        qmx::wipe_object(fBuffer, 0);
        qmx::wipe_object(fCore, 0);
        fInitialized = false;
    }

    void Update(const void* Data, int32_t Size) override {
        CheckInitialized();
        if (Size <= 0) return;
        fBits += uint64_t(Size) * 8;
        qmx::FeedBlocks(fBuffer, fIndex, Data, std::size_t(Size),
                        [this](const uint8_t* Blocks, std::size_t Count) { fCore.Compress(Blocks, Count); });
    }

    void Final(void* Digest) override {
        CheckInitialized();
        constexpr std::size_t Limit = Core::BlockBytes - Core::TrailerBytes;
        fBuffer[fIndex] = Core::PadByte;
        if (std::size_t(fIndex) >= Limit) {
            fCore.Compress(fBuffer, 1);
            qmx::wipe_object(fBuffer, 0);
        }
        if constexpr (requires { fCore.Trailer(fBuffer, fHashSize); })
            fCore.Trailer(fBuffer + Limit, fHashSize);
        uint8_t* Length = fBuffer + Core::BlockBytes - 8;
        if constexpr (Core::Order == std::endian::big) {
            qmx::store32_be(Length, uint32_t(fBits >> 32));
            qmx::store32_be(Length + 4, uint32_t(fBits));
        } else {
            qmx::store32_le(Length, uint32_t(fBits));
            qmx::store32_le(Length + 4, uint32_t(fBits >> 32));
        }
        fCore.Compress(fBuffer, 1);
        if constexpr (requires { fCore.Fold(fHashSize); }) fCore.Fold(fHashSize);
        auto out = static_cast<uint8_t*>(Digest);
        const int32_t Words = SizeVaries ? fHashSize / 32 : Core::DigestBits / 32;
        for (int32_t i = 0; i < Words; ++i) {
            if constexpr (Core::Order == std::endian::big) {
                qmx::store32_be(out + 4 * i, fCore.H[i]);
            } else {
                qmx::store32_le(out + 4 * i, fCore.H[i]);
            }
        }
        Burn();
    }

private:
    static constexpr bool SizeVaries = requires(int32_t Value) { Core::RoundHashSize(Value); };

    void CheckInitialized() const {
        if (!fInitialized) throw qmx::Exception(std::string(Core::ErrorName) + ": Not initialized");
    }

    uint64_t fBits = 0;  // bits fed since Init
    int32_t fIndex = 0;  // bytes waiting in fBuffer; the bytes after them are zero
    uint8_t fBuffer[Core::BlockBytes] = {};
    Core fCore;
};

}  // namespace qmx
