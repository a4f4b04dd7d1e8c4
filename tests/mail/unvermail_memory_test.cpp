// Out-of-memory behaviour: every allocation made by this test binary goes through the counting
// operator new below, which refuses while a test holds a NoMemory guard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "mail/UnVerMail.h"

namespace {

bool gRefuse = false;
int gRequests = 0;

struct NoMemory {
    NoMemory() {
        gRequests = 0;
        gRefuse = true;
    }
    ~NoMemory() { gRefuse = false; }
};

}  // namespace

void* operator new(std::size_t Size) {
    if (gRefuse) {
        ++gRequests;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(Size ? Size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t Size) { return ::operator new(Size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

TEST(UnVerMailMemory, ValidationNeedsNoMemory) {
    // Long enough that any copy of the address or of its parts would leave the small-string buffer.
    const std::string Good = "first.second.third@mail.example.qqq";
    const std::string Bad = "first.second.third@mail.example@qqq";
    int32_t GoodCode = 0, BadCode = 0, BadPosition = 0;
    bool GoodResult = false, BadResult = true;
    int Requests = 0;
    {
        NoMemory Guard;
        GoodResult = ValidateEmailAddress(Good, GoodCode, BadPosition);
        BadResult = ValidateEmailAddress(Bad, BadCode, BadPosition);
        Requests = gRequests;
    }
    EXPECT_EQ(Requests, 0);
    EXPECT_TRUE(GoodResult);
    EXPECT_FALSE(BadResult);
    EXPECT_EQ(BadCode, 10);
    EXPECT_EQ(BadPosition, 32);
}

TEST(UnVerMailMemory, CorrectionPassesNoFailureOn) {
    const std::string Email = "first.second.third@mailexampleqqq";
    std::string Suggestion;
    bool Result = true, Threw = false;
    {
        NoMemory Guard;
        try {
            Result = CorrectEmailAddress(Email, Suggestion, 3);
        } catch (...) {
            Threw = true;
        }
    }
    EXPECT_FALSE(Threw);
    EXPECT_FALSE(Result);
}
