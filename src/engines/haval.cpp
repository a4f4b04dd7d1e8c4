/*
 * Implements the HAVAL compression function and the output-size steps that the hash frame calls.
 * The frame feeds whole 128-byte blocks to Compress, which runs 160 steps on a copy of the
 * chaining words H and adds the result back into H. At the end the frame has Trailer write the
 * output size into the last padded block, compresses that block, then lets Fold mix the surplus
 * words into those that will be stored. Init must come before the first Compress, and Fold must
 * run once, after the last one. The size given to Trailer and Fold is one that RoundHashSize
 * returns, or the default of 256.
 */
#include "engines/haval.h"

#include <array>
#include <cstring>
#include <utility>

#include "engines/words.h"

using namespace qmx;

namespace {

// Initial chaining value and step constants: the first 8, then the next 128 32-bit words of the
// fractional part of pi (pi = 3.243F6A88 85A308D3 ...). Pass 1 adds no constant; step i of pass p
// (p = 2..5) adds word 32 * (p - 2) + i of K.
constexpr uint32_t InitialHash[8] = {0x243F6A88, 0x85A308D3, 0x13198A2E, 0x03707344,
                                     0xA4093822, 0x299F31D0, 0x082EFA98, 0xEC4E6C89};
constexpr uint32_t K[128] = {
    0x452821E6, 0x38D01377, 0xBE5466CF, 0x34E90C6C, 0xC0AC29B7, 0xC97C50DD, 0x3F84D5B5, 0xB5470917,
    0x9216D5D9, 0x8979FB1B, 0xD1310BA6, 0x98DFB5AC, 0x2FFD72DB, 0xD01ADFB7, 0xB8E1AFED, 0x6A267E96,
    0xBA7C9045, 0xF12C7F99, 0x24A19947, 0xB3916CF7, 0x0801F2E2, 0x858EFC16, 0x636920D8, 0x71574E69,
    0xA458FEA3, 0xF4933D7E, 0x0D95748F, 0x728EB658, 0x718BCD58, 0x82154AEE, 0x7B54A41D, 0xC25A59B5,
    0x9C30D539, 0x2AF26013, 0xC5D1B023, 0x286085F0, 0xCA417918, 0xB8DB38EF, 0x8E79DCB0, 0x603A180E,
    0x6C9E0E8B, 0xB01E8A3E, 0xD71577C1, 0xBD314B27, 0x78AF2FDA, 0x55605C60, 0xE65525F3, 0xAA55AB94,
    0x57489862, 0x63E81440, 0x55CA396A, 0x2AAB10B6, 0xB4CC5C34, 0x1141E8CE, 0xA15486AF, 0x7C72E993,
    0xB3EE1411, 0x636FBC2A, 0x2BA9C55D, 0x741831F6, 0xCE5C3E16, 0x9B87931E, 0xAFD6BA33, 0x6C24CF5C,
    0x7A325381, 0x28958677, 0x3B8F4898, 0x6B4BB9AF, 0xC4BFE81B, 0x66282193, 0x61D809CC, 0xFB21A991,
    0x487CAC60, 0x5DEC8032, 0xEF845D5D, 0xE98575B1, 0xDC262302, 0xEB651B88, 0x23893E81, 0xD396ACC5,
    0x0F6D6FF3, 0x83F44239, 0x2E0B4482, 0xA4842004, 0x69C8F04A, 0x9E1F9B5E, 0x21C66842, 0xF6E96C9A,
    0x670C9C61, 0xABD388F0, 0x6A51A0D2, 0xD8542F68, 0x960FA728, 0xAB5133A3, 0x6EEF0B6C, 0x137A3BE4,
    0xBA3BF050, 0x7EFB2A98, 0xA1F1651D, 0x39AF0176, 0x66CA593E, 0x82430E88, 0x8CEE8619, 0x456F9FB4,
    0x7D84A5C3, 0x3B8B5EBE, 0xE06F75D8, 0x85C12073, 0x401A449F, 0x56C16AA6, 0x4ED3AA62, 0x363F7706,
    0x1BFEDF72, 0x429B023D, 0x37D0D724, 0xD00A1248, 0xDB0FEAD3, 0x49F1C09B, 0x075372C9, 0x80991B7B,
    0x25D479D8, 0xF6E8DEF7, 0xE3FE501A, 0xB6794C3B, 0x976CE0BD, 0x04C006BA, 0xC1A94FB6, 0x409F60C4};

// Message word taken at each step of the five passes (the designers' orders; pass 1 in sequence).
constexpr uint8_t WordOrder[5][32] = {
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
     0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F},
    {0x05, 0x0E, 0x1A, 0x12, 0x0B, 0x1C, 0x07, 0x10, 0x00, 0x17, 0x14, 0x16, 0x01, 0x0A, 0x04, 0x08,
     0x1E, 0x03, 0x15, 0x09, 0x11, 0x18, 0x1D, 0x06, 0x13, 0x0C, 0x0F, 0x0D, 0x02, 0x19, 0x1F, 0x1B},
    {0x13, 0x09, 0x04, 0x14, 0x1C, 0x11, 0x08, 0x16, 0x1D, 0x0E, 0x19, 0x0C, 0x18, 0x1E, 0x10, 0x1A,
     0x1F, 0x0F, 0x07, 0x03, 0x01, 0x00, 0x12, 0x1B, 0x0D, 0x06, 0x15, 0x0A, 0x17, 0x0B, 0x05, 0x02},
    {0x18, 0x04, 0x00, 0x0E, 0x02, 0x07, 0x1C, 0x17, 0x1A, 0x06, 0x1E, 0x14, 0x12, 0x19, 0x13, 0x03,
     0x16, 0x0B, 0x1F, 0x15, 0x08, 0x1B, 0x0C, 0x09, 0x01, 0x1D, 0x05, 0x0F, 0x11, 0x0A, 0x10, 0x0D},
    {0x1B, 0x03, 0x15, 0x1A, 0x11, 0x0B, 0x14, 0x1D, 0x13, 0x00, 0x0C, 0x07, 0x0D, 0x08, 0x1F, 0x0A,
     0x05, 0x09, 0x0E, 0x1E, 0x12, 0x06, 0x1C, 0x18, 0x02, 0x17, 0x10, 0x16, 0x04, 0x01, 0x19, 0x0F}};

// The input permutations phi(5, p) of the designers' paper: pass p calls F_p with the registers
// x[Perm[p][0]], ..., x[Perm[p][6]] as its arguments (x6, ..., x0).
constexpr uint8_t Perm[5][7] = {{3, 4, 1, 0, 5, 2, 6},
                                {6, 2, 1, 0, 3, 4, 5},
                                {2, 6, 0, 4, 3, 1, 5},
                                {1, 5, 3, 2, 0, 4, 6},
                                {2, 5, 0, 6, 4, 3, 1}};

// The Boolean functions F1..F5, each written with few operations but equal to the paper's sum of
// products.
template <int P>
[[gnu::always_inline]] inline uint32_t F(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2,
                                         uint32_t x1, uint32_t x0) {
    // AND distributes over XOR, so x1 & (x0 ^ x4) stands for the two products x0x1 ^ x1x4. P
    // counts from 0 here, so P == 0 is F1.
    if constexpr (P == 0) return (x1 & (x0 ^ x4)) ^ (x2 & x5) ^ (x3 & x6) ^ x0;
    // A complement saves a product: x2 & x1 & ~x3 equals x1x2 ^ x1x2x3.
    if constexpr (P == 1)
        return (x2 & ((x1 & ~x3) ^ (x4 & x5) ^ x6 ^ x0)) ^ (x4 & (x1 ^ x5)) ^ (x3 & x5) ^ x0;
    if constexpr (P == 2) return (x3 & ((x1 & x2) ^ x6 ^ x0)) ^ (x1 & x4) ^ (x2 & x5) ^ x0;
    if constexpr (P == 3)
        return (x4 & ((x5 & ~x2) ^ (x3 & ~x6) ^ x1 ^ x6 ^ x0)) ^ (x3 & ((x1 & x2) ^ x5 ^ x6)) ^ (x2 & x6) ^
               x0;
    // The ~x5 under x0 yields both x0x5 and the lone x0 that the other four functions add at their
    // end.
    if constexpr (P == 4) return (x0 & ((x1 & x2 & x3) ^ ~x5)) ^ (x1 & x4) ^ (x2 & x5) ^ (x3 & x6);
}

using Regs = std::array<uint32_t, 8>;

// Step I of 160 (pass I / 32). The registers rotate roles instead of being moved: step I updates
// x7 and reads x0..x6, where x_j sits in slot (j - I) mod 8; after 160 steps all are back in place.
template <std::size_t I>
[[gnu::always_inline]] inline void Step(Regs& t, const uint32_t* W) {
    constexpr int P = int(I / 32);
    constexpr std::size_t i = I % 32;
    // Adding 160, a multiple of 8 above any I, keeps the sum non-negative without changing the
    // slot. For I = 1, x7 is slot 166 % 8 = 6 and x0 is slot 159 % 8 = 7, the one step 0 has just
    // written.
    constexpr auto x = [](int j) { return std::size_t(j + 160 - int(I)) % 8; };
    constexpr auto arg = [x](int k) { return x(Perm[P][k]); };
    const uint32_t f = F<P>(t[arg(0)], t[arg(1)], t[arg(2)], t[arg(3)], t[arg(4)], t[arg(5)], t[arg(6)]);
    uint32_t& x7 = t[x(7)];
    // Step 33 has P = 1 and i = 1: it updates slot 6 with message word 14 and K[1]. The last step,
    // P = 4 and i = 31, reaches K[127], the end of the table.
    x7 = RRot32(f, 7) + RRot32(x7, 11) + W[WordOrder[P][i]] + (P == 0 ? 0 : K[32 * (P - 1) + i]);
}

// The comma fold expands in index order, which is essential because each step reads registers
// written by earlier ones.
template <std::size_t... I>
[[gnu::always_inline]] inline void Passes(Regs& t, const uint32_t* W, std::index_sequence<I...>) {
    (Step<I>(t, W), ...);
}

}  // namespace

template class qmx::TDCP_hashframe<qmx::HavalCore>;

// The frame detects this function and so treats the digest size as variable. Zero and negative
// values give 128, 161 gives 192, and anything above 224 gives 256.
int32_t HavalCore::RoundHashSize(int32_t Value) {
    for (int32_t Size : {128, 160, 192, 224})
        if (Value <= Size) return Size;
    return 256;
}

void HavalCore::Init() { std::memcpy(H, InitialHash, sizeof H); }

// A Count of 0 leaves H unchanged; the feeding loop makes such calls when less than a block
// remains.
void HavalCore::Compress(const uint8_t* Blocks, std::size_t Count) {
    uint32_t W[32];
    for (; Count > 0; --Count, Blocks += 128) {
        for (int i = 0; i < 32; ++i) W[i] = qmx::load32_le(Blocks + 4 * i);
        Regs t;
        std::memcpy(t.data(), H, sizeof H);
        Passes(t, W, std::make_index_sequence<160>{});
        // Adding the old chaining value back keeps the block's steps from simply being run
        // backwards.
        for (int i = 0; i < 8; ++i) H[i] += t[std::size_t(i)];
    }
    qmx::wipe_object(W, 0);
}

// The size is a 10-bit field: its low two bits top the first byte and the other eight fill the
// second. For 256 the bytes are 0x29 and 0x40.
void HavalCore::Trailer(uint8_t* At, int32_t HashSize) const {
    At[0] = uint8_t(((HashSize & 3) << 6) | (5 << 3) | 1);  // output bits, passes, version
    At[1] = uint8_t(HashSize >> 2);
}

// Each case reads only words beyond the output length and changes only those within it, so the
// additions can be done in place. Every surplus bit is used exactly once.
void HavalCore::Fold(int32_t HashSize) {
    uint32_t* h = H;
    uint32_t t;
    switch (HashSize) {
        case 128:
            // One byte comes from each surplus word, and the rotation lines them up as h[7], h[6],
            // h[5], h[4] from the top. With h[7] = 0x11223344, h[0] receives 0x44 in its top byte
            // and h[3] receives 0x11.
            t = (h[7] & 0x000000FF) | (h[6] & 0xFF000000) | (h[5] & 0x00FF0000) | (h[4] & 0x0000FF00);
            h[0] += RRot32(t, 8);
            t = (h[7] & 0x0000FF00) | (h[6] & 0x000000FF) | (h[5] & 0xFF000000) | (h[4] & 0x00FF0000);
            h[1] += RRot32(t, 16);
            t = (h[7] & 0x00FF0000) | (h[6] & 0x0000FF00) | (h[5] & 0x000000FF) | (h[4] & 0xFF000000);
            h[2] += RRot32(t, 24);
            t = (h[7] & 0xFF000000) | (h[6] & 0x00FF0000) | (h[5] & 0x0000FF00) | (h[4] & 0x000000FF);
            h[3] += t;
            break;
        case 160:
            // The three surplus words are cut into pieces of 6, 6, 7, 6 and 7 bits from the
            // bottom. Here bits 19..24 of h[5] land at 0, bits 25..31 of h[6] at 6 and the low six
            // of h[7] at 13. The first two sums need a rotation because their pieces wrap past bit
            // 31; later ones need at most a shift.
            t = (h[7] & 0x3F) | (h[6] & (0x7Fu << 25)) | (h[5] & (0x3Fu << 19));
            h[0] += RRot32(t, 19);
            t = (h[7] & (0x3Fu << 6)) | (h[6] & 0x3F) | (h[5] & (0x7Fu << 25));
            h[1] += RRot32(t, 25);
            t = (h[7] & (0x7Fu << 12)) | (h[6] & (0x3Fu << 6)) | (h[5] & 0x3F);
            h[2] += t;
            t = (h[7] & (0x3Fu << 19)) | (h[6] & (0x7Fu << 12)) | (h[5] & (0x3Fu << 6));
            h[3] += t >> 6;
            t = (h[7] & (0x7Fu << 25)) | (h[6] & (0x3Fu << 19)) | (h[5] & (0x7Fu << 12));
            h[4] += t >> 12;
            break;
        case 192:
            // Two surplus words are cut into 5, 5, 6, 5, 5 and 6 bits from the bottom, so each
            // output word gains 10 or 11 bits.
            t = (h[7] & 0x1F) | (h[6] & (0x3Fu << 26));
            h[0] += RRot32(t, 26);
            t = (h[7] & (0x1Fu << 5)) | (h[6] & 0x1F);
            h[1] += t;
            t = (h[7] & (0x3Fu << 10)) | (h[6] & (0x1Fu << 5));
            h[2] += t >> 5;
            t = (h[7] & (0x1Fu << 16)) | (h[6] & (0x3Fu << 10));
            h[3] += t >> 10;
            t = (h[7] & (0x1Fu << 21)) | (h[6] & (0x1Fu << 16));
            h[4] += t >> 16;
            t = (h[7] & (0x3Fu << 26)) | (h[6] & (0x1Fu << 21));
            h[5] += t >> 21;
            break;
        case 224:
            // The single surplus word is split from the top down into 5, 5, 4, 5, 4, 5 and 4 bits,
            // 32 in all.
            h[0] += (h[7] >> 27) & 0x1F;
            h[1] += (h[7] >> 22) & 0x1F;
            h[2] += (h[7] >> 18) & 0x0F;
            h[3] += (h[7] >> 13) & 0x1F;
            h[4] += (h[7] >> 9) & 0x0F;
            h[5] += (h[7] >> 4) & 0x1F;
            h[6] += h[7] & 0x0F;
            break;
        // At 256 bits all eight words are output, so nothing is folded.
        default:
            break;
    }
}
