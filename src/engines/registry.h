// The algorithms of the system, in one compile-time list: the form's components, `qmxcrypt list`, the
// fuzz targets, the benchmarks and the tests all read it. Adding an algorithm touches:
// - its core and class (on the frame of cipher_frame.h or hash_frame.h) and one line here;
// - its known-answer file under tests/data/vectors; the cipher and hash test suites, the path tests and
//   the benchmarks then run for it;
// - its peer name in bench/peer_bench.cpp, without which qmx_bench shows an error row and exits 1 (and,
//   to be timed beside a peer, its rows in bench/compare);
// - the manual's lists in packaging/qmxcrypt.1, which a test holds to `qmxcrypt list`, and the table in
//   docs/engines.md.
// The workbench lists the ciphers sorted by name and writes the request file with the first: a cipher
// whose name sorts before "Blowfish" would change every request file (the form tests fail).
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>

#include "engines/blowfish.h"
#include "engines/cast128.h"
#include "engines/cpu.h"
#include "engines/gost.h"
#include "engines/haval.h"
#include "engines/idea.h"
#include "engines/misty1.h"
#include "engines/rijndael.h"
#include "engines/rmd160.h"
#include "engines/sha1.h"
#include "engines/twofish.h"

namespace qmx {

enum class AlgorithmKind { Cipher, Hash };

// How a key shorter than the largest is taken: its bytes repeated without end (Cyclic), or zero bytes
// appended up to the next of PadsTo (bits, ascending; 0 ends the list) from FromBits on.
struct KeyRule {
    enum { Cyclic, ZeroPadded } Extension = Cyclic;
    std::array<int32_t, 3> PadsTo{};
    int32_t FromBits = 8;
};

// A processor-specific path beside an algorithm's portable code: its name, whether this processor has
// its instructions and the features it uses (qmx::cpu::Feature bits). An algorithm lists its paths from
// the narrowest to the widest and takes the widest this processor has; masking the features of the paths
// after one (qmx::cpu::Mask) leaves that one, as on a processor whose widest path it is.
struct FastPath {
    const char* Name;
    bool (*Has)();
    unsigned Features;
};

struct AlgorithmEntry {
    AlgorithmKind Kind;
    const char* Algorithm;  // the Algorithm text
    const char* Prefix;     // what its messages start with ("<Prefix>: Not initialized")
    int32_t Id;
    int32_t BlockBits;   // ciphers: the block; hashes: the compression block
    int32_t MaxKeyBits;  // ciphers: keys of 8..MaxKeyBits bits in whole bytes; hashes: 0
    int32_t DigestBits;  // hashes: the digest after construction; ciphers: 0
    KeyRule Keys;
    const char* Component;                // the component name on the workbench form
    const char* Vectors;                  // the known-answer file under tests/data/vectors that proves it
    std::span<const FastPath> FastPaths;  // empty: portable code only
    TComponent* (*Create)(TComponent* Owner);
};

// The registration of a cipher: its frame's core must meet BlockCore.
template <class T>
requires BlockCore<typename T::CoreType> && std::derived_from<T, TDCP_cipherframe<typename T::CoreType>>
constexpr AlgorithmEntry Cipher(const char* Component, KeyRule Keys, const char* Vectors,
                                std::span<const FastPath> FastPaths = {}) {
    using C = typename T::CoreType;
    return {AlgorithmKind::Cipher,
            C::Name,
            C::Name,
            C::Id,
            C::BlockBits,
            C::MaxKeyBits,
            0,
            Keys,
            Component,
            Vectors,
            FastPaths,
            [](TComponent* Owner) -> TComponent* { return new T(Owner); }};
}

// The registration of a hash: its frame's core must meet HashCore.
template <class T>
requires HashCore<typename T::CoreType> && std::derived_from<T, TDCP_hashframe<typename T::CoreType>>
constexpr AlgorithmEntry Hash(const char* Component, const char* Vectors,
                              std::span<const FastPath> FastPaths = {}) {
    using C = typename T::CoreType;
    return {AlgorithmKind::Hash,
            C::Name,
            C::ErrorName,
            C::Id,
            int32_t(C::BlockBytes * 8),
            0,
            C::DigestBits,
            {},
            Component,
            Vectors,
            FastPaths,
            [](TComponent* Owner) -> TComponent* { return new T(Owner); }};
}

constexpr KeyRule PadTo(int32_t a, int32_t b = 0, int32_t c = 0, int32_t FromBits = 8) {
    return {KeyRule::ZeroPadded, {a, b, c}, FromBits};
}

inline constexpr FastPath RijndaelPaths[] = {
    {"AES-NI", qmx::cpu::HasAesNi, qmx::cpu::AesNi},
    {"VAES", qmx::cpu::HasVaes256, qmx::cpu::Vaes256 | qmx::cpu::Vaes512}};
inline constexpr FastPath IdeaPaths[] = {{"SSE2", qmx::cpu::HasSse2, qmx::cpu::Sse2},
                                         {"AVX2", qmx::cpu::HasAvx2, qmx::cpu::Avx2}};
inline constexpr FastPath Sha1Paths[] = {{"SSSE3", qmx::cpu::HasSsse3, qmx::cpu::Ssse3},
                                         {"SHA-NI", qmx::cpu::HasShaNi, qmx::cpu::ShaNi}};

// In the order of the form: ciphers first, then hashes.
inline constexpr AlgorithmEntry Registry[] = {
    Cipher<TDCP_blowfish>("DCP_blowfish1", {}, "blowfish.vec"),
    // Up to 80 bits the length also chooses 12 rounds: padding holds from 88 bits.
    Cipher<TDCP_cast128>("DCP_cast1281", PadTo(128, 0, 0, 88), "cast128.vec"),
    Cipher<TDCP_gost>("DCP_gost1", PadTo(256), "gost.vec"),
    Cipher<TDCP_rijndael>("DCP_rijndael1", PadTo(128, 192, 256), "rijndael.vec", RijndaelPaths),
    Cipher<TDCP_twofish>("DCP_twofish1", PadTo(128, 192, 256), "twofish.vec"),
    Cipher<TDCP_misty1>("DCP_misty11", PadTo(128), "misty1.vec"),
    Cipher<TDCP_idea>("DCP_idea1", PadTo(128), "idea.vec", IdeaPaths),
    Hash<TDCP_rmd160>("DCP_rmd1601", "rmd160.vec"),
    Hash<TDCP_sha1>("DCP_sha11", "sha1.vec", Sha1Paths),
    Hash<TDCP_haval>("DCP_haval1", "haval.vec"),
};

}  // namespace qmx
