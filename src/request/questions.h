// The arithmetic challenge: the 30 fixed questions and the generator that draws them.
#pragma once

#include <cstdint>
#include <string>

namespace qmx::request {

struct TQuestion {
    const char* Text;    // as shown in EdOp; ":" stands for division
    const char* Answer;  // compared as text, character for character
};

// Question 1..30; throws std::out_of_range outside.
const TQuestion& QuestionAt(int32_t Number);

// Linear congruential generator: Seed := Seed * 134775813 + 1 (mod 2^32); the result is the upper
// 32 bits of Seed * Bound, a number from 0 to Bound - 1.
uint32_t RandomBelow(uint32_t& Seed, uint32_t Bound);

// Draws a question number from the 7th character of the long time text. Throws Exception
// "'%s' is not a valid integer value" when that character is missing or not a decimal digit.
int32_t DrawQuestion(uint32_t& Seed, const std::string& TimeText);

// True when Answer is exactly the expected answer of question Number (1..30).
bool IsRightAnswer(int32_t Number, const std::string& Answer);

}  // namespace qmx::request
