// Leaving the request form: the warning while nothing has been sent, the confirmation after a
// complete request, and the activation handler that system boxes must not run.
#include "fixture.h"

using namespace forms;

namespace {

using Closing = FormsTest;

// Both closing tests that expect the warning compare the whole text, line breaks included.
const std::string Warning =
    "The data have NOT been sent.\r\nI dati NON sono stati inviati.\r\n"
    "WOULD YOU LIKE TO COMPLETE THE PROCEDURE?\r\nVUOI COMPLETARE LA PROCEDURA?";

TEST_F(Closing, RightAfterStartYesKeepsTheFormAndNoEndsTheProgram) {
    f->Show();
    // Answers are used in order: Yes keeps the form open at the first attempt, No ends the program
    // at the second.
    dialogs.Answers = {true, false};
    EXPECT_FALSE(qmxtest::UserClose(*f));
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    EXPECT_EQ(dialogs.Questions[0].Text, Warning);
    EXPECT_EQ(dialogs.Questions[0].Caption, std::string(23, ' ') + std::string("QMX SOFTWARE"));
    EXPECT_TRUE(f->Showing());
    EXPECT_TRUE(end.Halts.empty());

    EXPECT_TRUE(qmxtest::UserClose(*f));
    // The scripted program end only records the exit code, so the test goes on after the halt and
    // can check that no data file was written.
    EXPECT_EQ(end.Halts, std::vector<int>{0});
    EXPECT_FALSE(Exists("DatiKVZxQMX.txt"));
}

TEST_F(Closing, CompleteButNeverSentConfirmsAndClosesOnEitherAnswer) {
    for (bool answer : {true, false}) {
        // SetUp has already run once for the test, and each answer needs a form that has not been
        // closed yet. TearDown comes first so that the old forms and folder are gone before new
        // ones are made.
        FormsTest::TearDown();
        FormsTest::SetUp();
        FillFields();
        Consent(f->RadioBNumariaIta);
        AnswerRight();
        f->EdMail2->SetText(std::string("changed@istituto.example"));  // not compared when closing
        f->Show();
        dialogs.Answers = {answer};
        EXPECT_TRUE(qmxtest::UserClose(*f));
        ASSERT_EQ(dialogs.Questions.size(), 1u);
        EXPECT_EQ(dialogs.Questions[0].Text, std::string("Chiudere?"));
        EXPECT_FALSE(f->Showing());
        // Unlike the warning's No, this path only closes the form; the program is not halted.
        EXPECT_TRUE(end.Halts.empty());
        EXPECT_FALSE(Exists("DatiKVZxQMX.txt"));
    }
}

TEST_F(Closing, UnansweredWordQuestionIsMarkedAndWarned) {
    FillFields();
    // This product brings a further question, about Word, which FillFields leaves unanswered. The
    // request is otherwise complete, so that question alone causes the warning.
    f->RadioBTavello->SetChecked(true);
    Consent(f->RadioBTavello);
    AnswerRight();
    f->Show();
    dialogs.Answers = {true};
    EXPECT_FALSE(qmxtest::UserClose(*f));
    EXPECT_TRUE(IsMarked(*f->LabelWord));
    EXPECT_TRUE(state().Fl_Word);
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    EXPECT_EQ(dialogs.Questions[0].Text, Warning);
}

TEST_F(Closing, ReturningFromASystemBoxKeepsMessageAndFocus) {
    for (bool systemBox : {true, false}) {
        SCOPED_TRACE(systemBox ? "system box" : "window of the program");
        ASSERT_TRUE(qmxtest::Activate(*f));
        f->EdMail->SetFocus();
        // The text and the focus on EdMail serve as markers: the activation handler clears the
        // first and moves the second to EdN1, so their survival shows that the handler did not
        // run.
        f->LabMail->SetText("Missing @ symbol!");

        qmxtest::VisitOtherWindow(systemBox);
        ASSERT_TRUE(qmxtest::Activate(*f));

        EXPECT_EQ(f->LabMail->Text(), systemBox ? "Missing @ symbol!" : "");
        EXPECT_EQ(application->FocusedControl(), systemBox ? f->EdMail : f->EdN1);
    }
}

TEST_F(Closing, ReturningFromAnotherFormRunsTheActivationAgain) {
    ASSERT_TRUE(qmxtest::Activate(*f));
    f->LabMail->SetText("Missing @ symbol!");
    ASSERT_TRUE(qmxtest::Activate(*forms->ForVerMail));
    // Hiding the other form makes the return to this one a change between the program's own
    // windows, for which the handler must run and clear the marker text.
    forms->ForVerMail->Hide();
    ASSERT_TRUE(qmxtest::Activate(*f));
    EXPECT_EQ(f->LabMail->Text(), "");
}

}  // namespace
