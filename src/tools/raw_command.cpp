// raw: one cipher mode over stdin, keyed with the bytes of QMX_KEY_HEX.
#include <climits>

#include "commands.h"
#include "workbench/buffer_crypt.h"

using namespace qmx::workbench;

namespace qmxcrypt {

namespace {

int RunRaw(const Args& A) {
    A.Positional(0, 0);
    // A missing --mode becomes the empty string, which the next check refuses.
    const std::string Mode = A.Value("--mode").value_or("");
    if (Mode != "ecb" && Mode != "cbc" && Mode != "cfb8") throw UsageError("--mode must be ecb, cbc or cfb8");
    // Equal answers mean that both options were given or neither was; either way the direction is
    // unclear.
    if (A.Has("--encrypt") == A.Has("--decrypt")) throw UsageError("give one of --encrypt and --decrypt");
    const bool Encrypt = A.Has("--encrypt");

    const Algorithms Algs;
    TDCP_blockcipher& Cipher = Algs.Cipher(A.Value("--algorithm").value_or(DefaultCipher));
    // BlockSize is in bits: 64 gives a BS of 8 bytes.
    const std::size_t BS = std::size_t(Cipher.BlockSize() / 8);
    std::optional<std::string> IV;
    if (const auto Hex = A.Value("--iv")) {
        IV = FromHex(*Hex, "--iv");
        // Init receives only a pointer to the IV and no length, so the size has to be exact before
        // the call.
        if (IV->size() != BS)
            throw UsageError("--iv must be " + std::to_string(BS) + " bytes for " + Cipher.Algorithm());
    }

    std::string Data = ReadInput(std::nullopt);
    // The block count below is a whole-number division, so a remainder would pass through
    // unprocessed. With 8-byte blocks, 20 bytes leave 4 over and are refused.
    if (Mode == "ecb" && Data.size() % BS != 0)
        throw UsageError("ecb needs whole blocks: " + std::to_string(Data.size()) +
                         " bytes of input is not a multiple of " + std::to_string(BS));

    {
        qmx::ScopedBurn Burn{Cipher};  // the key schedule goes on every way out
        {
            // The inner braces end Key's life as soon as Init has used it, before any data is
            // processed.
            qmx::Secret Key;
            ReadKeyHex(Key);
            const std::size_t KeyBytes = Key.size();
            // Avoids overflow in the bit count: 16 bytes give 128, while a key above INT32_MAX / 8
            // bytes is passed as INT32_MAX.
            const int32_t Bits = KeyBytes > INT32_MAX / 8 ? INT32_MAX : int32_t(KeyBytes * 8);
            Cipher.Init(Key.data(), Bits, IV ? IV->data() : nullptr);
        }
        // All the modes work in place, with Data as both input and output, so its length doesn't
        // change.
        if (Mode == "ecb") {
            if (Encrypt)
                Cipher.EncryptECBBlocks(Data.data(), Data.data(), Data.size() / BS);
            else
                Cipher.DecryptECBBlocks(Data.data(), Data.data(), Data.size() / BS);
        } else if (Mode == "cbc") {
            ApplyInPlace(Cipher, Encrypt ? &TDCP_blockcipher::EncryptCBC : &TDCP_blockcipher::DecryptCBC,
                         Data);
        } else {
            // The check on Mode at the top leaves only cfb8 for this branch.
            ApplyInPlace(Cipher, Encrypt ? &TDCP_blockcipher::EncryptCFB : &TDCP_blockcipher::DecryptCFB,
                         Data);
        }
    }
    // Comes after the block above, so the cipher has been burned before any output is attempted.
    WriteOutput(std::nullopt, Data);
    return 0;
}

}  // namespace

const Command RawCommand{
    "raw", "[--algorithm NAME] --mode ecb|cbc|cfb8 --encrypt|--decrypt [--iv HEX]",
    "Runs one cipher mode over stdin (read whole, up to 256 MiB) and writes the result to stdout.\n"
    "  key           hexadecimal in the environment variable QMX_KEY_HEX; key size in bits = 8 x its bytes\n"
    "  --algorithm   a cipher of qmxcrypt list, in any letter case (default Blowfish)\n"
    "  --mode        ecb (whole blocks only), cbc (a final partial block is allowed) or cfb8\n"
    "  --iv HEX      one block; without it the IV is the encryption of a block of 0xFF bytes\n",
    "--algorithm= --mode= --encrypt --decrypt --iv=", RunRaw};

}  // namespace qmxcrypt
