// Rijndael with VAES: the AES round instructions on 256-bit registers (two blocks each, with AVX2) and
// on 512-bit ones (four blocks each, with AVX-512F), for the work whose blocks are independent: ECB
// both ways and CBC decryption. CBC encryption is one chain and stays with AES-NI.
//
// One processor core issues a 256-bit VAESENC as often as a 128-bit AESENC, so each instruction does
// two or four blocks' worth of a round. Eight registers in flight cover the instruction's latency.
// The round keys are the core's own rows (see rijndael_aesni.cpp), each broadcast to every lane once per
// call. Whole registers are done here; the last one to three blocks go to the AES-NI path, which every
// processor with VAES has.
//
// The lane code (rijndael_vaes_lanes.h) is written once and compiled twice here, under the target of
// each register width, so neither width's code can carry the other's instructions (a processor with
// VAES and AVX2 need not have AVX-512). The program reaches it only where qmx::cpu says the processor
// has the instructions.
#include "engines/rijndael.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <type_traits>

namespace {

using Rows = const uint32_t (*)[8];

// SSE2 at least (every width below has it), which a 32-bit x86 build does not assume.
__attribute__((target("sse2"))) inline __m128i RowKey(Rows K, int r) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(K[r]));
}

}  // namespace

// Each width's code under its own target: GCC's options for the functions that follow, clang's for every
// function declared up to the pop.
#define QMX_VAES_STRINGIFY(x) #x
#define QMX_VAES_PRAGMA(x) _Pragma(QMX_VAES_STRINGIFY(x))
#if defined(__clang__)
#define QMX_VAES_BEGIN(Target) \
    QMX_VAES_PRAGMA(clang attribute push(__attribute__((target(Target))), apply_to = function))
#define QMX_VAES_END _Pragma("clang attribute pop")
#else
#define QMX_VAES_BEGIN(Target) _Pragma("GCC push_options") QMX_VAES_PRAGMA(GCC target(Target))
#define QMX_VAES_END _Pragma("GCC pop_options")
#endif

// ---- 256-bit registers ---------------------------------------------------------------------------------

QMX_VAES_BEGIN("aes,vaes,avx2")
namespace rijndael::vaes256 {
namespace {
using V = __m256i;
constexpr std::size_t Blocks = 2;
inline V Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
inline void Store(uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
inline V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
inline V Broadcast(__m128i k) { return _mm256_broadcastsi128_si256(k); }
inline V Enc(V x, V k) { return _mm256_aesenc_epi128(x, k); }
inline V EncLast(V x, V k) { return _mm256_aesenclast_epi128(x, k); }
inline V Dec(V x, V k) { return _mm256_aesdec_epi128(x, k); }
inline V DecLast(V x, V k) { return _mm256_aesdeclast_epi128(x, k); }
inline V Shifted(__m128i Chain, const uint8_t* In) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(Chain),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(In)), 1);
}
}  // namespace
#include "engines/rijndael_vaes_lanes.h"  // IWYU pragma: keep
}  // namespace rijndael::vaes256
QMX_VAES_END

// ---- 512-bit registers ---------------------------------------------------------------------------------

QMX_VAES_BEGIN("aes,vaes,avx2,avx512f")
namespace rijndael::vaes512 {
namespace {
using V = __m512i;
constexpr std::size_t Blocks = 4;
inline V Load(const uint8_t* p) { return _mm512_loadu_si512(p); }
inline void Store(uint8_t* p, V v) { _mm512_storeu_si512(p, v); }
inline V Xor(V a, V b) { return _mm512_xor_si512(a, b); }
// The masked forms: GCC 12's unmasked ones start from an undefined register it then warns about.
inline V Broadcast(__m128i k) { return _mm512_maskz_broadcast_i32x4(0xFFFF, k); }
inline V Enc(V x, V k) { return _mm512_aesenc_epi128(x, k); }
inline V EncLast(V x, V k) { return _mm512_aesenclast_epi128(x, k); }
inline V Dec(V x, V k) { return _mm512_aesdec_epi128(x, k); }
inline V DecLast(V x, V k) { return _mm512_aesdeclast_epi128(x, k); }
// Blocks 0..3 of In after Chain in every lane, shifted up by three lanes: Chain, block 0, 1, 2.
inline V Shifted(__m128i Chain, const uint8_t* In) {
    return _mm512_maskz_alignr_epi64(0xFF, Load(In), Broadcast(Chain), 6);
}
}  // namespace
#include "engines/rijndael_vaes_lanes.h"  // IWYU pragma: keep
}  // namespace rijndael::vaes512
QMX_VAES_END

#else

// No VAES on this processor family: qmx::cpu never reports it, these never run.
namespace rijndael::vaes256 {
void Encrypt(const RijndaelCore&, const uint8_t*, uint8_t*, std::size_t) {}
void Decrypt(const RijndaelCore&, const uint8_t*, uint8_t*, std::size_t) {}
void DecryptCBC(const RijndaelCore&, const uint8_t*, uint8_t*, std::size_t, uint8_t*) {}
}  // namespace rijndael::vaes256
namespace rijndael::vaes512 {
void Encrypt(const RijndaelCore&, const uint8_t*, uint8_t*, std::size_t) {}
void Decrypt(const RijndaelCore&, const uint8_t*, uint8_t*, std::size_t) {}
void DecryptCBC(const RijndaelCore&, const uint8_t*, uint8_t*, std::size_t, uint8_t*) {}
}  // namespace rijndael::vaes512

#endif
