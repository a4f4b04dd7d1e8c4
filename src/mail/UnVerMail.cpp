#include "mail/UnVerMail.h"

#include <cstddef>
#include <exception>

namespace {

constexpr std::size_t MaxUserLength = 64;
constexpr std::size_t MaxDomainLength = 256;
constexpr std::size_t MinTopLevelLength = 2;

// Once the length rules have passed a position is at most 64 + 1 + 256; only the character rule reports
// positions in longer addresses.
int32_t AsPosition(std::size_t Position) { return static_cast<int32_t>(Position); }

// Makes the edit that answers a failure; false when there is none and the correction gives up.
bool Correct(std::string& Text, int32_t Code, int32_t Position) {
    switch (Code) {
        case -1:  // the validator broke down (never here: it cannot); the next attempt tries again
            return true;
        case 1: {  // no "@": a "2" is the likeliest slip, on the key beside it
            const std::size_t Two = Text.rfind('2');
            if (Two == std::string::npos) return false;
            Text[Two] = '@';
            return true;
        }
        case 5:  // the character at fault goes
            Text.erase(static_cast<std::size_t>(Position) - 1, 1);
            return true;
        case 8:  // no dot in the domain: one in front of the last three characters (code 8 means >= 3)
            Text.insert(Text.size() - 3, 1, '.');
            return true;
        default:
            return false;
    }
}

}  // namespace

bool ValidateEmailAddress(const std::string& Email, int32_t& FailCode, int32_t& FailPosition) {
    const auto Fail = [&](int32_t Code) {
        FailCode = Code;
        return false;
    };
    const auto FailAt = [&](int32_t Code, std::size_t Position) {
        FailCode = Code;
        FailPosition = AsPosition(Position);
        return false;
    };

    if (Email.empty()) return Fail(2);
    const std::size_t Separator = Email.find('@');
    if (Separator == std::string::npos) return Fail(1);
    for (std::size_t i = 0; i < Email.size(); ++i)
        if (!AllowedEmailChars.Contains(Email[i])) return FailAt(5, i + 1);

    // Views, not copies: nothing here allocates, so nothing can break down.
    const std::string_view User = std::string_view(Email).substr(0, Separator);
    const std::string_view Domain = std::string_view(Email).substr(Separator + 1);
    const std::size_t U = User.size(), D = Domain.size();
    if (U == 0) return Fail(6);
    if (D == 0) return Fail(7);
    if (D > MaxDomainLength) return Fail(4);
    if (U > MaxUserLength) return Fail(3);

    if (User.front() == '.') return FailAt(5, 1);
    if (User.back() == '.') return FailAt(5, U);
    if (const std::size_t Pair = User.find(".."); Pair != std::string_view::npos) return FailAt(5, Pair + 1);
    if (Domain.front() == '.') return FailAt(5, U + 2);
    if (Domain.back() == '.') return FailAt(5, U + 1 + D);

    // Domain character i (0-based) stands at address position U + 2 + i. The rules above make sure that
    // a dot is never first or last here, so the label it closes is never empty.
    std::size_t LabelStart = 0, Dots = 0;
    for (std::size_t i = 0; i < D; ++i) {
        if (Domain[i] == '.') {
            if (i + 1 < D && Domain[i + 1] == '.') return FailAt(5, U + 2 + i);
            ++Dots;
            if (Domain[LabelStart] == '-') return FailAt(5, U + 2 + LabelStart);
            if (Domain[i - 1] == '-') return FailAt(5, U + 1 + i);
            LabelStart = i + 1;
        } else if (Domain[i] == '@') {
            return FailAt(10, U + 2 + i);
        }
    }
    if (Dots == 0) return Fail(8);
    // The top-level label is tested for its length alone, not for hyphens.
    if (D - LabelStart < MinTopLevelLength) return Fail(9);
    return true;
}

std::string ValidationErrorString(int32_t Code) {
    if (Code < 0 || static_cast<std::size_t>(Code) >= ErrorDescriptions.size()) return "Invalid error code!";
    return std::string(ErrorDescriptions[static_cast<std::size_t>(Code)]);
}

bool CorrectEmailAddress(const std::string& Email, std::string& Suggestion, int32_t MaxCorrections) {
    try {
        Suggestion = Email;
        if (MaxCorrections < 1) return false;

        // Each edit depends on the text alone, so once a text comes back the attempts only go round and
        // round (a@b -> .a@b -> a@b). Brent's method finds the round; the full rounds left are skipped,
        // which leaves the suggestion exactly where the last attempt would have left it.
        int64_t Limit = MaxCorrections;
        std::string Mark = Suggestion;
        int64_t MarkAt = 0, Span = 1;
        bool Skipped = false;
        for (int64_t Attempt = 1; Attempt <= Limit; ++Attempt) {
            int32_t Code = 0, Position = 0;
            if (ValidateEmailAddress(Suggestion, Code, Position)) return true;
            if (!Correct(Suggestion, Code, Position)) return false;
            if (Skipped) continue;
            if (Suggestion == Mark) {
                Limit = Attempt + (Limit - Attempt) % (Attempt - MarkAt);
                Skipped = true;
            } else if (Attempt - MarkAt == Span) {
                Mark = Suggestion;
                MarkAt = Attempt;
                Span *= 2;
            }
        }
        return false;  // the last edit is kept in the suggestion without a further check
    } catch (const std::exception&) {
        // Out of memory while copying or editing: no suggestion that passed, the text as it stands.
        return false;
    }
}
