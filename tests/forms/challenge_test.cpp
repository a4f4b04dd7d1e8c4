// The arithmetic challenge drawn by the privacy consent and checked by the answer box.
#include "fixture.h"
#include "request/questions.h"

using namespace qmx::request;

namespace {

using Challenge = FormsTest;

TEST_F(Challenge, FirstQuestionOfARunFollowsTheSeventhCharacterOfTheTime) {
    FillFields();
    Consent(f->RadioBNumariaIta);
    EXPECT_EQ(state().intClc, 17);
    EXPECT_EQ(f->EdOp->Text(), std::string("4 * 8"));
    EXPECT_TRUE(f->CheckBoxPriv->Checked());
}

TEST_F(Challenge, AnswerFlagFollowsEveryKey) {
    FillFields();
    Consent(f->RadioBNumariaIta);
    // Setting the number directly fixes the expected answer at 11, whatever the consent has drawn.
    state().intClc = 1;  // "3 + 8"
    f->Show();
    const struct {
        const char* keys;
        bool backspaces;
        bool risp;
    } steps[] = {{"1", false, false}, {"1", false, true}, {"", true, false}};
    // The flag is checked after each step, not only at the end: "1" is wrong, "11" is right, and
    // two backspaces leave an empty box, which is wrong again.
    for (const auto& step : steps) {
        if (step.backspaces) {
            qmxtest::Backspace(*f->EdRis);
            qmxtest::Backspace(*f->EdRis);
        } else {
            qmxtest::Type(*f->EdRis, std::string(step.keys));
        }
        EXPECT_EQ(state().Fl_Risp, step.risp) << f->EdRis->Text();
    }
    // The answer is compared as text, not as a number, so a space or a leading zero makes 11
    // wrong.
    for (const char* wrong : {" 11", "011", "11 "}) {
        f->EdRis->SetText(std::string(wrong));
        EXPECT_FALSE(state().Fl_Risp) << wrong;
    }
}

TEST_F(Challenge, NoNewQuestionWhileTheFormIsNotReady) {
    using Spoiler = void (*)(TFormOr*);
    const struct {
        const char* what;
        Spoiler spoil;
    } cases[] = {
        {"empty name", [](TFormOr* f) { f->EdN1->Clear(); }},
        {"empty street", [](TFormOr* f) { f->EdN2->Clear(); }},
        {"licence not accepted", [](TFormOr* f) { f->CheckBoxLic->SetChecked(false); }},
        {"addresses differ", [](TFormOr* f) { f->EdMail2->SetText(std::string("x@y.zz")); }},
    };
    for (const auto& c : cases) {
        // Refilling everything in each round undoes the previous spoiler, so exactly one condition
        // fails at a time.
        FillFields();
        f->RadioBNumariaIta->SetChecked(true);
        f->CheckBoxLic->SetChecked(true);
        f->CheckBoxPriv->SetChecked(false);
        // A known number and text stand in for an earlier question; both must survive the refused
        // consent.
        state().intClc = 5;
        f->EdOp->SetText(std::string("11 * 8"));
        c.spoil(f);
        qmxtest::Click(*f->CheckBoxPriv);
        EXPECT_EQ(state().intClc, 5) << c.what;
        EXPECT_EQ(f->EdOp->Text(), std::string("11 * 8")) << c.what;
    }
    // No product at all: none drawn, and the product label is marked.
    FormsTest::TearDown();
    // The loop left a product chosen, so new forms are needed. TearDown has to run first: it
    // destroys the old forms and leaves the scratch folder before SetUp makes another.
    FormsTest::SetUp();
    FillFields();
    f->CheckBoxLic->SetChecked(true);
    qmxtest::Click(*f->CheckBoxPriv);
    EXPECT_EQ(state().intClc, 0);
    EXPECT_EQ(f->EdOp->Text(), std::string());
    EXPECT_TRUE(IsMarked(*f->Label1));
}

TEST_F(Challenge, UncheckingDrawsAgainAndEmptiesTheAnswer) {
    FillFields();
    Consent(f->RadioBNumariaIta);
    AnswerRight();
    ASSERT_TRUE(state().Fl_Risp);
    // This second click takes the consent back. The number drawn next is not predicted, only that
    // it is a real question and that the box shows its text.
    qmxtest::Click(*f->CheckBoxPriv);
    EXPECT_FALSE(f->CheckBoxPriv->Checked());
    EXPECT_EQ(f->EdRis->Text(), std::string());
    EXPECT_FALSE(state().Fl_Risp);
    EXPECT_GE(state().intClc, 1);
    EXPECT_EQ(f->EdOp->Text(), std::string(QuestionAt(state().intClc).Text));
}

TEST_F(Challenge, ConsentWithTwoAddressesEmptiesTheRepeatBox) {
    FillFields();
    // Differs from the first address only in the capital S, which is enough to count as another
    // address.
    f->EdMail2->SetText(std::string("Scuola@istituto.example"));
    Consent(f->RadioBNumariaIta);
    EXPECT_EQ(f->EdMail2->Text(), std::string());
    EXPECT_TRUE(IsMarked(*f->LabMail3));
    // The refused consent unchecks its own box, and no question is drawn.
    EXPECT_FALSE(f->CheckBoxPriv->Checked());
    EXPECT_EQ(state().intClc, 0);
}

TEST_F(Challenge, AfterTheConsentTheVerdictOnlyTellsWhetherThereIsAnAt) {
    // An address with an @ but no dot after it still passes here and gets a question.
    FillFields(std::string("ab@cd"));
    Consent(f->RadioBNumariaIta);
    EXPECT_TRUE(state().Fl_Chioc);
    EXPECT_GE(state().intClc, 1);
}

TEST_F(Challenge, TimeTextWithoutADigitShowsTheConversionErrorAndDrawsNothing) {
    FillFields();
    qmxtest::Click(*f->RadioBNumariaIta);
    qmxtest::Click(*f->CheckBoxLic);
    state().intClc = 9;
    f->EdOp->SetText(std::string("32 : 4"));
    // The seventh character is now the A of AM, which cannot be converted to a digit.
    clock.Time = "10:22 AM";
    qmxtest::Click(*f->CheckBoxPriv);
    ASSERT_EQ(dialogs.Errors.size(), 1u);
    EXPECT_EQ(dialogs.Errors[0], std::string("'A' is not a valid integer value"));
    // The number has been reset although the old question text is still shown. Its right answer,
    // 8, is therefore refused below.
    EXPECT_EQ(state().intClc, 0);
    EXPECT_EQ(f->EdOp->Text(), std::string("32 : 4"));
    f->EdRis->SetText(std::string("8"));
    EXPECT_FALSE(state().Fl_Risp);
}

}  // namespace
