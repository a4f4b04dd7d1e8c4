// The request-file reader on any file: the request lines, or the Base64 length message and nothing else.
// Input: the passphrase up to the first 0 byte, then the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/exception.h"
#include "fuzz_check.h"
#include "workbench/lines.h"
#include "workbench/request_file.h"

using namespace qmx::workbench;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    const std::string Input(reinterpret_cast<const char*>(Data), Size);
    const std::size_t Zero = Input.find('\0');
    const std::string Passphrase = Input.substr(0, Zero);
    const std::string File = Zero == std::string::npos ? std::string() : Input.substr(Zero + 1);
    try {
        const auto Lines = DecryptRequestText(File, Passphrase);
        const auto Encoded = SplitLines(File);
        FUZZ_CHECK(Lines.size() == Encoded.size());
        for (std::size_t i = 0; i < Lines.size(); ++i)
            FUZZ_CHECK(Lines[i].size() <= Encoded[i].size() / 4 * 3);
    } catch (const qmx::Exception& E) {
        FUZZ_CHECK(std::string(E.what()) == "Base64: Incorrect string format");
    }
    return 0;
}
