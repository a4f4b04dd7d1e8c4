// Line decryption of any text with any cipher and passphrase: it either decrypts every line or stops at
// the first line with a bad Base64 length, with that message. The lines also make a round trip through
// EncryptStrings and DecryptStrings.
//
// Input: byte 0 chooses the cipher, then the passphrase up to the first 0 byte, then the lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/exception.h"
#include "fuzz_check.h"
#include "fuzz_ciphers.h"
#include "workbench/lines.h"
#include "workbench/string_crypt.h"

using namespace qmx::workbench;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    if (Size == 0) return 0;
    TDCP_blockcipher& Cipher = *Ciphers()[Data[0] % Ciphers().size()];
    const std::string Rest(reinterpret_cast<const char*>(Data + 1), Size - 1);
    const std::size_t Zero = Rest.find('\0');
    const std::string Passphrase = Rest.substr(0, Zero);
    const std::string Text = Zero == std::string::npos ? std::string() : Rest.substr(Zero + 1);

    const std::vector<std::string> Original = SplitLines(Text);
    std::vector<std::string> Lines = Original;
    try {
        DecryptStrings(Cipher, Passphrase, Lines);
        for (const auto& Line : Original) FUZZ_CHECK(Line.size() % 4 == 0);
    } catch (const qmx::Exception& E) {
        FUZZ_CHECK(std::string(E.what()) == "Base64: Incorrect string format");
        // The lines from the bad one on stay as they were.
        std::size_t Bad = 0;
        while (Bad < Original.size() && Original[Bad].size() % 4 == 0) ++Bad;
        FUZZ_CHECK(Bad < Original.size());
        for (std::size_t i = Bad; i < Lines.size(); ++i) FUZZ_CHECK(Lines[i] == Original[i]);
    }

    Lines = Original;
    EncryptStrings(Cipher, Passphrase, Lines);
    for (const auto& Line : Lines) FUZZ_CHECK(Line.size() % 4 == 0);
    DecryptStrings(Cipher, Passphrase, Lines);
    FUZZ_CHECK(Lines == Original);
    FUZZ_CHECK(!Cipher.Initialized());  // both operations burn the cipher
    return 0;
}
