#include <gtest/gtest.h>

#include "base/exception.h"
#include "request/questions.h"

using namespace qmx;
using namespace qmx::request;

namespace {

TEST(Questions, FirstDrawOfARunIsFourteenPlusTheSeventhDigit) {
    // From state 0 the seventh character, the tens of the seconds, fixes the number: "09:30:35"
    // gives 14 + 3 = 17.
    for (int d = 0; d <= 9; ++d) {
        uint32_t seed = 0;
        const std::string time = "09:30:" + std::to_string(d) + "5";
        EXPECT_EQ(DrawQuestion(seed, time), 14 + d) << time;
    }
    uint32_t seed = 0;
    const TQuestion& q = QuestionAt(DrawQuestion(seed, "10:22:37"));
    EXPECT_STREQ(q.Text, "4 * 8");
    EXPECT_STREQ(q.Answer, "32");
}

TEST(Questions, EveryDrawLandsOnAQuestionWhateverTheState) {
    uint32_t seed = 0;
    for (int i = 0; i < 2000; ++i) {
        const int n = DrawQuestion(seed, "00:00:0" + std::to_string(i % 10));
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 30);
    }
    // A later draw moves the state on, so the run does not repeat its first question forever.
    seed = 0;
    DrawQuestion(seed, "12:00:00");
    EXPECT_NE(seed, 0u);
}

TEST(Questions, SeventhCharacterMustBeADigit) {
    // The seventh character of "09:30 PM" is the P; the other two texts end before it, so their
    // message quotes an empty piece.
    const struct {
        const char* time;
        const char* message;
    } cases[] = {
        {"09:30 PM", "'P' is not a valid integer value"},
        {"09:30", "'' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        uint32_t seed = 0;
        try {
            DrawQuestion(seed, c.time);
            ADD_FAILURE() << "no exception for '" << c.time << "'";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(seed, 0u) << "a failed conversion must not move the generator";
    }
}

TEST(Questions, AnswersAreComparedCharacterForCharacter) {
    const struct {
        int question;
        const char* answer;
        bool right;
    } cases[] = {
        {1, "11", true},   {1, "1", false},   {1, " 11", false}, {1, "011", false},
        {1, "+11", false}, {1, "11 ", false}, {4, "4", true},    {20, "4", true},
        {17, "32", true},  {30, "30", true},  {0, "", false},    {31, "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRightAnswer(c.question, c.answer), c.right) << c.question << " " << c.answer;
    EXPECT_STREQ(QuestionAt(4).Text, QuestionAt(20).Text);
    EXPECT_THROW(QuestionAt(0), std::out_of_range);
}

}  // namespace
