/*
 * Derives the AES tables at compile time, expands a key into one schedule for each direction and
 * runs 16-byte blocks through them. SetKey fills rk, drk and numrounds; the block functions only
 * read these, so it must come first, and Burn overwrites all three. The bulk functions hand the
 * work to the widest processor path available and otherwise loop over the table code here. The Try
 * functions do the same for chained modes, but return false when there is no such path. State
 * columns are little-endian words throughout, so byte 0 of a column is the low byte.
 */
#include "engines/rijndael.h"

#include "engines/cpu.h"

using namespace qmx;

template class qmx::TDCP_cipherframe<qmx::RijndaelCore>;

namespace rijndael {

namespace {

// Doubles in GF(2^8): the cast drops the bit shifted out and 0x1B folds it back in, so 0x57 gives
// 0xAE and 0xAE gives 0x47.
constexpr uint8_t xtime(uint8_t b) { return uint8_t((b << 1) ^ ((b & 0x80) ? 0x1B : 0)); }

constexpr uint8_t mul(uint8_t a, uint8_t b) {
    uint8_t p = 0;
    // Shift and add, with XOR as the addition: mul(0x57, 3) is 0x57 ^ 0xAE = 0xF9.
    for (; b; b >>= 1, a = xtime(a))
        if (b & 1) p ^= a;
    return p;
}

// Multiplicative inverse as a^254 (0 maps to 0).
constexpr uint8_t inverse(uint8_t a) {
    // 254 is binary 11111110, so r collects a^2, a^4 up to a^128. For a = 0 the first factor taken
    // is 0 and r stays 0.
    uint8_t r = 1, sq = a;
    for (int e = 254; e; e >>= 1, sq = mul(sq, sq))
        if (e & 1) r = mul(r, sq);
    return r;
}

constexpr uint8_t rotl8(uint8_t b, int n) { return uint8_t((b << n) | (b >> (8 - n))); }

// FIPS 197 5.1.1: the inverse in GF(2^8) followed by the affine transformation.
constexpr ByteTable MakeS() {
    ByteTable s{};
    for (int x = 0; x < 256; ++x) {
        const uint8_t b = inverse(uint8_t(x));
        // For x = 1 the inverse is 1, the rotations XOR to 0x1F, and the entry is 0x1F ^ 0x63 =
        // 0x7C.
        s[x] = uint8_t(b ^ rotl8(b, 1) ^ rotl8(b, 2) ^ rotl8(b, 3) ^ rotl8(b, 4) ^ 0x63);
    }
    return s;
}

constexpr ByteTable Invert(const ByteTable& s) {
    ByteTable si{};
    // Fills every entry exactly once because s is a permutation; S[0] = 0x63 makes si[0x63] = 0.
    for (int x = 0; x < 256; ++x) si[s[x]] = uint8_t(x);
    return si;
}

constexpr ByteTable Identity() {
    ByteTable id{};
    for (int x = 0; x < 256; ++x) id[x] = uint8_t(x);
    return id;
}

// Word x has the bytes (c0, c1, c2, c3) times sub[x], rotated left by Rot bits.
constexpr WordTable Column(const ByteTable& sub, uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3, int Rot) {
    WordTable t{};
    for (int x = 0; x < 256; ++x) {
        const uint8_t v = sub[x];
        // c0 goes to the low byte to match the little-endian columns. With S, x = 0 gives v = 0x63
        // and the T1 word 0xA56363C6; T2 holds it rotated by 8, 0x6363C6A5, for a byte taken from
        // row 1.
        const uint32_t w = uint32_t(mul(v, c0)) | uint32_t(mul(v, c1)) << 8 | uint32_t(mul(v, c2)) << 16 |
                           uint32_t(mul(v, c3)) << 24;
        t[x] = LRot32(w, uint8_t(Rot));
    }
    return t;
}

}  // namespace

constexpr ByteTable S = MakeS();
constexpr ByteTable S5 = Invert(S);

// MixColumns column (02, 01, 01, 03) after SubBytes.
constexpr WordTable T1 = Column(S, 2, 1, 1, 3, 0);
constexpr WordTable T2 = Column(S, 2, 1, 1, 3, 8);
constexpr WordTable T3 = Column(S, 2, 1, 1, 3, 16);
constexpr WordTable T4 = Column(S, 2, 1, 1, 3, 24);
// InvMixColumns column (0E, 09, 0D, 0B) after InvSubBytes.
constexpr WordTable T5 = Column(S5, 0x0E, 0x09, 0x0D, 0x0B, 0);
constexpr WordTable T6 = Column(S5, 0x0E, 0x09, 0x0D, 0x0B, 8);
constexpr WordTable T7 = Column(S5, 0x0E, 0x09, 0x0D, 0x0B, 16);
constexpr WordTable T8 = Column(S5, 0x0E, 0x09, 0x0D, 0x0B, 24);
// InvMixColumns alone, for the decryption round keys.
constexpr WordTable U1 = Column(Identity(), 0x0E, 0x09, 0x0D, 0x0B, 0);
constexpr WordTable U2 = Column(Identity(), 0x0E, 0x09, 0x0D, 0x0B, 8);
constexpr WordTable U3 = Column(Identity(), 0x0E, 0x09, 0x0D, 0x0B, 16);
constexpr WordTable U4 = Column(Identity(), 0x0E, 0x09, 0x0D, 0x0B, 24);

void InvMixColumn(uint32_t* a, int BC) {
    for (int j = 0; j < BC; ++j)
        a[j] = U1[a[j] & 0xFF] ^ U2[(a[j] >> 8) & 0xFF] ^ U3[(a[j] >> 16) & 0xFF] ^ U4[a[j] >> 24];
}

}  // namespace rijndael

using namespace rijndael;

namespace {

constexpr uint8_t b0(uint32_t w) { return uint8_t(w); }
constexpr uint8_t b1(uint32_t w) { return uint8_t(w >> 8); }
constexpr uint8_t b2(uint32_t w) { return uint8_t(w >> 16); }
constexpr uint8_t b3(uint32_t w) { return uint8_t(w >> 24); }

uint32_t SubWord(uint32_t w) {
    return uint32_t(S[b0(w)]) | uint32_t(S[b1(w)]) << 8 | uint32_t(S[b2(w)]) << 16 | uint32_t(S[b3(w)]) << 24;
}

}  // namespace

void RijndaelCore::SetKey(const uint8_t* Key, int32_t Bits) {
    const int n = Bits / 8;
    // Rounds the key up to 4, 6 or 8 words, so 20 bytes become a 24-byte key with 12 rounds. tk
    // holds 32 bytes, the most Bits may ask for.
    const int KC = n <= 16 ? 4 : n <= 24 ? 6 : 8;
    numrounds = KC + 6;

    // FIPS 197 KeyExpansion over the key zero-padded to KC words. RotWord moves byte 0 to the top,
    // which on a little-endian column is a right rotation.
    uint8_t tk[32] = {};
    std::memcpy(tk, Key, std::size_t(n));
    uint32_t w[4 * (MaxRounds + 1)];
    const int Words = 4 * (numrounds + 1);
    for (int i = 0; i < KC; ++i) w[i] = qmx::load32_le(tk + 4 * i);
    uint8_t rcon = 0x01;
    for (int i = KC; i < Words; ++i) {
        uint32_t t = w[i - 1];
        if (i % KC == 0) {
            // rcon meets the low byte, which is the column's first. It doubles at each use; a
            // 4-word key needs ten values, and the ninth wraps from 0x80 to 0x1B.
            t = SubWord(RRot32(t, 8)) ^ rcon;
            rcon = uint8_t((rcon << 1) ^ ((rcon & 0x80) ? 0x1B : 0));
        } else if (KC == 8 && i % KC == 4) {
            // Only 8-word keys have this extra substitution halfway through each group, without
            // rotation or rcon.
            t = SubWord(t);
        }
        w[i] = w[i - KC] ^ t;
    }
    for (int i = 0; i < Words; ++i) rk[i / 4][i % 4] = w[i];
    // Both arrays hold key material that would otherwise stay on the stack.
    qmx::wipe_object(tk, 0);
    qmx::wipe_object(w, 0);

    std::memcpy(drk, rk, sizeof drk);
    // InvMixColumns is linear, so decryption can apply it before adding the key if the key has
    // been through it too. That lets T5 to T8 merge it with the substitution. Rows 0 and numrounds
    // stay as they are, since no InvMixColumns lies between them and the data.
    for (int r = 1; r < numrounds; ++r) InvMixColumn(drk[r], 4);
}

void RijndaelCore::EncryptPortable(const uint8_t* In, uint8_t* Out) const {
    // The whole block is loaded before anything is stored, so Out may be the same buffer as In.
    uint32_t a0 = qmx::load32_le(In), a1 = qmx::load32_le(In + 4), a2 = qmx::load32_le(In + 8),
             a3 = qmx::load32_le(In + 12);
    const int R = numrounds;
    // Each turn adds the key first, then does a full round: with 10 rounds, rows 0 to 8 are used
    // here, row 9 before the last substitution and row 10 after it.
    for (int r = 0; r < R - 1; ++r) {
        const uint32_t t0 = a0 ^ rk[r][0], t1 = a1 ^ rk[r][1], t2 = a2 ^ rk[r][2], t3 = a3 ^ rk[r][3];
        // ShiftRows is in the choice of words: row i of column j comes from column j + i, modulo
        // 4.
        a0 = T1[b0(t0)] ^ T2[b1(t1)] ^ T3[b2(t2)] ^ T4[b3(t3)];
        a1 = T1[b0(t1)] ^ T2[b1(t2)] ^ T3[b2(t3)] ^ T4[b3(t0)];
        a2 = T1[b0(t2)] ^ T2[b1(t3)] ^ T3[b2(t0)] ^ T4[b3(t1)];
        a3 = T1[b0(t3)] ^ T2[b1(t0)] ^ T3[b2(t1)] ^ T4[b3(t2)];
    }
    const uint32_t t0 = a0 ^ rk[R - 1][0], t1 = a1 ^ rk[R - 1][1], t2 = a2 ^ rk[R - 1][2],
                   t3 = a3 ^ rk[R - 1][3];
    // The last round has no MixColumns, so it takes plain S bytes instead of the T tables.
    auto last = [](uint32_t x0, uint32_t x1, uint32_t x2, uint32_t x3) {
        return uint32_t(S[b0(x0)]) | uint32_t(S[b1(x1)]) << 8 | uint32_t(S[b2(x2)]) << 16 |
               uint32_t(S[b3(x3)]) << 24;
    };
    qmx::store32_le(Out, last(t0, t1, t2, t3) ^ rk[R][0]);
    qmx::store32_le(Out + 4, last(t1, t2, t3, t0) ^ rk[R][1]);
    qmx::store32_le(Out + 8, last(t2, t3, t0, t1) ^ rk[R][2]);
    qmx::store32_le(Out + 12, last(t3, t0, t1, t2) ^ rk[R][3]);
}

void RijndaelCore::DecryptPortable(const uint8_t* In, uint8_t* Out) const {
    uint32_t a0 = qmx::load32_le(In), a1 = qmx::load32_le(In + 4), a2 = qmx::load32_le(In + 8),
             a3 = qmx::load32_le(In + 12);
    // Walks the schedule backwards from row numrounds to row 2, leaving rows 1 and 0 for the final
    // round.
    for (int r = numrounds; r >= 2; --r) {
        const uint32_t t0 = a0 ^ drk[r][0], t1 = a1 ^ drk[r][1], t2 = a2 ^ drk[r][2], t3 = a3 ^ drk[r][3];
        // InvShiftRows turns the other way: row i of column j comes from column j - i, so row 1 of
        // column 0 is read from t3.
        a0 = T5[b0(t0)] ^ T6[b1(t3)] ^ T7[b2(t2)] ^ T8[b3(t1)];
        a1 = T5[b0(t1)] ^ T6[b1(t0)] ^ T7[b2(t3)] ^ T8[b3(t2)];
        a2 = T5[b0(t2)] ^ T6[b1(t1)] ^ T7[b2(t0)] ^ T8[b3(t3)];
        a3 = T5[b0(t3)] ^ T6[b1(t2)] ^ T7[b2(t1)] ^ T8[b3(t0)];
    }
    const uint32_t t0 = a0 ^ drk[1][0], t1 = a1 ^ drk[1][1], t2 = a2 ^ drk[1][2], t3 = a3 ^ drk[1][3];
    auto last = [](uint32_t x0, uint32_t x1, uint32_t x2, uint32_t x3) {
        return uint32_t(S5[b0(x0)]) | uint32_t(S5[b1(x1)]) << 8 | uint32_t(S5[b2(x2)]) << 16 |
               uint32_t(S5[b3(x3)]) << 24;
    };
    qmx::store32_le(Out, last(t0, t3, t2, t1) ^ drk[0][0]);
    qmx::store32_le(Out + 4, last(t1, t0, t3, t2) ^ drk[0][1]);
    qmx::store32_le(Out + 8, last(t2, t1, t0, t3) ^ drk[0][2]);
    qmx::store32_le(Out + 12, last(t3, t2, t1, t0) ^ drk[0][3]);
}

void RijndaelCore::EncryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const {
    // Tested from widest to narrowest, as the first match takes all Count blocks.
    if (qmx::cpu::UseVaes512()) return vaes512::Encrypt(*this, In, Out, Count);
    if (qmx::cpu::UseVaes256()) return vaes256::Encrypt(*this, In, Out, Count);
    if (qmx::cpu::UseAesNi()) return aesni::Encrypt(*this, In, Out, Count);
    for (std::size_t b = 0; b < Count; ++b) EncryptPortable(In + 16 * b, Out + 16 * b);
}

void RijndaelCore::DecryptBlocks(const uint8_t* In, uint8_t* Out, std::size_t Count) const {
    if (qmx::cpu::UseVaes512()) return vaes512::Decrypt(*this, In, Out, Count);
    if (qmx::cpu::UseVaes256()) return vaes256::Decrypt(*this, In, Out, Count);
    if (qmx::cpu::UseAesNi()) return aesni::Decrypt(*this, In, Out, Count);
    for (std::size_t b = 0; b < Count; ++b) DecryptPortable(In + 16 * b, Out + 16 * b);
}

bool RijndaelCore::TryEncryptCBC(const uint8_t* In, uint8_t* Out, std::size_t Count, uint8_t* Chain) const {
    // Each CBC block needs the previous ciphertext, so blocks cannot run side by side. False means
    // that Out and Chain are untouched and the caller must do the work.
    if (!qmx::cpu::UseAesNi()) return false;
    aesni::EncryptCBC(*this, In, Out, Count, Chain);
    return true;
}

bool RijndaelCore::TryEncryptCFB8(const uint8_t* In, uint8_t* Out, std::size_t Count,
                                  uint8_t* Register) const {
    if (!qmx::cpu::UseAesNi()) return false;
    aesni::EncryptCFB8(*this, In, Out, Count, Register);
    return true;
}

bool RijndaelCore::TryDecryptCBC(const uint8_t* In, uint8_t* Out, std::size_t Count, uint8_t* Chain) const {
    // Unlike encryption, CBC decryption has all its ciphertext at hand, so the wide paths apply.
    if (qmx::cpu::UseVaes512())
        vaes512::DecryptCBC(*this, In, Out, Count, Chain);
    else if (qmx::cpu::UseVaes256())
        vaes256::DecryptCBC(*this, In, Out, Count, Chain);
    else if (qmx::cpu::UseAesNi())
        aesni::DecryptCBC(*this, In, Out, Count, Chain);
    else
        return false;
    return true;
}

void RijndaelCore::Burn() {
    qmx::wipe_object(rk, 0xFF);
    qmx::wipe_object(drk, 0xFF);
    // SetKey must run again before the next block: the portable functions index the schedule from
    // numrounds and assume a real round count.
    numrounds = 0;
}
