// B64Decode on any text: the length rule or a result of the promised size, and never anything else.
// The input is also encoded and decoded back, which must give it again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/exception.h"
#include "engines/base64.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    try {
        const std::string Bytes = B64Decode(Text);
        FUZZ_CHECK(Size % 4 == 0);
        if (Size == 0) {
            FUZZ_CHECK(Bytes.empty());
        } else {
            // 3 bytes per group, the last group giving 1 ("x=" in its third place), 2 ("=" in its fourth)
            // or 3.
            const std::size_t Last = Text[Size - 2] == '=' ? 1 : Text[Size - 1] == '=' ? 2 : 3;
            FUZZ_CHECK(Bytes.size() == 3 * (Size / 4 - 1) + Last);
        }
    } catch (const qmx::Exception& E) {
        FUZZ_CHECK(Size % 4 != 0);
        FUZZ_CHECK(std::string(E.what()) == "Base64: Incorrect string format");
    }
    FUZZ_CHECK(B64Decode(B64Encode(Text)) == Text);
    return 0;
}
