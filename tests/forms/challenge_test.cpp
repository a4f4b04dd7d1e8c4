// The arithmetic challenge drawn by the privacy consent and checked by the answer box.
#include <QPlainTextEdit>
#include <QTest>

#include "fixture.h"
#include "request/questions.h"

namespace {

using Challenge = FormsTest;

TEST_F(Challenge, FirstQuestionOfARunFollowsTheSeventhCharacterOfTheTime) {
    FillFields();
    Consent(f->RadioBNumariaIta);
    EXPECT_EQ(state().intClc, 17);
    EXPECT_EQ(f->EdOp->text(), QStringLiteral("4 * 8"));
    EXPECT_TRUE(f->CheckBoxPriv->isChecked());
}

TEST_F(Challenge, AnswerFlagFollowsEveryKey) {
    FillFields();
    Consent(f->RadioBNumariaIta);
    state().intClc = 1;  // "3 + 8"
    f->show();
    const struct {
        const char* keys;
        bool backspaces;
        bool risp;
    } steps[] = {{"1", false, false}, {"1", false, true}, {"", true, false}};
    for (const auto& step : steps) {
        if (step.backspaces) {
            QTest::keyClick(f->EdRis, Qt::Key_Backspace);
            QTest::keyClick(f->EdRis, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(f->EdRis, QString::fromLatin1(step.keys));
        }
        EXPECT_EQ(state().Fl_Risp, step.risp) << f->EdRis->text().toStdString();
    }
    for (const char* wrong : {" 11", "011", "11 "}) {
        f->EdRis->setText(QString::fromLatin1(wrong));
        EXPECT_FALSE(state().Fl_Risp) << wrong;
    }
}

TEST_F(Challenge, NoNewQuestionWhileTheFormIsNotReady) {
    using Spoiler = void (*)(TFormOr*);
    const struct {
        const char* what;
        Spoiler spoil;
    } cases[] = {
        {"empty name", [](TFormOr* f) { f->EdN1->clear(); }},
        {"empty street", [](TFormOr* f) { f->EdN2->clear(); }},
        {"licence not accepted", [](TFormOr* f) { f->CheckBoxLic->setChecked(false); }},
        {"addresses differ", [](TFormOr* f) { f->EdMail2->setText(QStringLiteral("x@y.zz")); }},
    };
    for (const auto& c : cases) {
        FillFields();
        f->RadioBNumariaIta->setChecked(true);
        f->CheckBoxLic->setChecked(true);
        f->CheckBoxPriv->setChecked(false);
        state().intClc = 5;
        f->EdOp->setText(QStringLiteral("11 * 8"));
        c.spoil(f);
        f->CheckBoxPriv->click();
        EXPECT_EQ(state().intClc, 5) << c.what;
        EXPECT_EQ(f->EdOp->text(), QStringLiteral("11 * 8")) << c.what;
    }
    // No product at all: none drawn, and the product label is marked.
    FormsTest::TearDown();
    FormsTest::SetUp();
    FillFields();
    f->CheckBoxLic->setChecked(true);
    f->CheckBoxPriv->click();
    EXPECT_EQ(state().intClc, 0);
    EXPECT_EQ(f->EdOp->text(), QString());
    EXPECT_TRUE(IsMarked(f->Label1));
}

TEST_F(Challenge, UncheckingDrawsAgainAndEmptiesTheAnswer) {
    FillFields();
    Consent(f->RadioBNumariaIta);
    AnswerRight();
    ASSERT_TRUE(state().Fl_Risp);
    f->CheckBoxPriv->click();
    EXPECT_FALSE(f->CheckBoxPriv->isChecked());
    EXPECT_EQ(f->EdRis->text(), QString());
    EXPECT_FALSE(state().Fl_Risp);
    EXPECT_GE(state().intClc, 1);
    EXPECT_EQ(f->EdOp->text(), QString::fromLatin1(QuestionAt(state().intClc).Text));
}

TEST_F(Challenge, ConsentWithTwoAddressesEmptiesTheRepeatBox) {
    FillFields();
    f->EdMail2->setText(QStringLiteral("Scuola@istituto.example"));
    Consent(f->RadioBNumariaIta);
    EXPECT_EQ(f->EdMail2->text(), QString());
    EXPECT_TRUE(IsMarked(f->LabMail3));
    EXPECT_FALSE(f->CheckBoxPriv->isChecked());
    EXPECT_EQ(state().intClc, 0);
}

TEST_F(Challenge, AfterTheConsentTheVerdictOnlyTellsWhetherThereIsAnAt) {
    FillFields(QStringLiteral("ab@cd"));
    Consent(f->RadioBNumariaIta);
    EXPECT_TRUE(state().Fl_Chioc);
    EXPECT_GE(state().intClc, 1);
}

TEST_F(Challenge, TimeTextWithoutADigitShowsTheConversionErrorAndDrawsNothing) {
    FillFields();
    f->RadioBNumariaIta->click();
    f->CheckBoxLic->click();
    state().intClc = 9;
    f->EdOp->setText(QStringLiteral("32 : 4"));
    clock.Time = "10:22 AM";
    f->CheckBoxPriv->click();
    ASSERT_EQ(dialogs.Errors.size(), 1u);
    EXPECT_EQ(dialogs.Errors[0], QStringLiteral("'A' is not a valid integer value"));
    EXPECT_EQ(state().intClc, 0);
    EXPECT_EQ(f->EdOp->text(), QStringLiteral("32 : 4"));
    f->EdRis->setText(QStringLiteral("8"));
    EXPECT_FALSE(state().Fl_Risp);
}

}  // namespace
