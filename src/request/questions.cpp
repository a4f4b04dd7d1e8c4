#include "request/questions.h"

#include <array>
#include <stdexcept>

#include "base/exception.h"

namespace qmx::request {

namespace {

// Questions 4 and 20 are the same sum.
constexpr std::array<TQuestion, 30> Questions{{
    {"3 + 8", "11"},   {"15 + 9", "24"},  {"19 - 3", "16"}, {"24 : 6", "4"},  {"11 * 8", "88"},
    {"7 + 11", "18"},  {"3 * 9", "27"},   {"26 - 21", "5"}, {"32 : 4", "8"},  {"6 + 17", "23"},
    {"8 + 34", "42"},  {"35 - 24", "11"}, {"13 + 8", "21"}, {"36 : 9", "4"},  {"21 + 7", "28"},
    {"22 : 2", "11"},  {"4 * 8", "32"},   {"23 - 7", "16"}, {"41 + 5", "46"}, {"24 : 6", "4"},
    {"2 * 12", "24"},  {"31 - 9", "22"},  {"52 + 4", "56"}, {"42 : 6", "7"},  {"7 * 8", "56"},
    {"27 - 15", "12"}, {"11 + 7", "18"},  {"18 : 3", "6"},  {"13 * 2", "26"}, {"38 - 8", "30"},
}};

}  // namespace

const TQuestion& QuestionAt(int32_t Number) {
    if (Number < 1 || Number > 30) throw std::out_of_range("question number");
    return Questions[std::size_t(Number - 1)];
}

uint32_t RandomBelow(uint32_t& Seed, uint32_t Bound) {
    Seed = Seed * 134775813u + 1u;
    return uint32_t((uint64_t(Seed) * Bound) >> 32);
}

int32_t DrawQuestion(uint32_t& Seed, const std::string& TimeText) {
    // Index 6 of "14:05:37" is "3", so u starts at 18; in "9:05:37" it is "7".
    const std::string digit = TimeText.size() >= 7 ? TimeText.substr(6, 1) : std::string();
    if (digit.empty() || digit[0] < '0' || digit[0] > '9')
        throw Exception("'" + digit + "' is not a valid integer value");
    // u falls by one with each pass; once it is 2 or less every draw lands within 1..30.
    int32_t u = (digit[0] - '0') + 15;
    int32_t number;
    do {
        --u;
        // The draw is 0 to 28. With digit 5, u is 19 in the first pass: a draw of 15 gives 34 and
        // goes round again with u at 18.
        number = int32_t(RandomBelow(Seed, 29)) + u;
    } while (number < 1 || number > 30);
    return number;
}

bool IsRightAnswer(int32_t Number, const std::string& Answer) {
    // The range test comes first, so a number outside gives false where QuestionAt would throw.
    return Number >= 1 && Number <= 30 && Answer == QuestionAt(Number).Answer;
}

}  // namespace qmx::request
