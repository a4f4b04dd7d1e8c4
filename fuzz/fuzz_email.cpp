// The e-mail validator and corrector on any bytes. The first byte is the corrector's limit (-2 to 13),
// the rest the address. Checked: the out-parameters are written only when the rules say so, positions
// lie inside the address, and the corrector claims success only for a suggestion that validates.
#include <cstddef>
#include <cstdint>
#include <string>

#include "UnVerMail.h"
#include "fuzz_check.h"

namespace {

constexpr int32_t Untouched = -12345;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    if (Size == 0) return 0;
    const int32_t Limit = int32_t(Data[0] % 16) - 2;
    const std::string Email(reinterpret_cast<const char*>(Data + 1), Size - 1);

    int32_t Code = Untouched, Position = Untouched;
    if (ValidateEmailAddress(Email, Code, Position)) {
        FUZZ_CHECK(Code == Untouched && Position == Untouched);
        FUZZ_CHECK(!Email.empty() && Email.find('@') != std::string::npos);
    } else {
        FUZZ_CHECK(Code >= 1 && Code <= 10);  // nothing here can break down, so never -1
        FUZZ_CHECK(ValidationErrorString(Code) != "Invalid error code!");
        if (Code == 5 || Code == 10)
            FUZZ_CHECK(Position >= 1 && std::size_t(Position) <= Email.size());
        else
            FUZZ_CHECK(Position == Untouched);
    }

    std::string Suggestion = "stale text that must be replaced";
    const bool Corrected = CorrectEmailAddress(Email, Suggestion, Limit);
    if (Limit < 1) FUZZ_CHECK(!Corrected && Suggestion == Email);
    // Each attempt inserts at most one character.
    FUZZ_CHECK(Suggestion.size() <= Email.size() + std::size_t(Limit < 0 ? 0 : Limit));
    if (Corrected) {
        int32_t C = Untouched, P = Untouched;
        FUZZ_CHECK(ValidateEmailAddress(Suggestion, C, P));
    }
    return 0;
}
