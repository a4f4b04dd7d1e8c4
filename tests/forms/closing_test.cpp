// Leaving the request form: the warning while nothing has been sent, the confirmation after a
// complete request, and the activation handler that system boxes must not run.
#include <QApplication>
#include <QTest>
#include <QWindow>

#include "fixture.h"
#include "forms/seams_qt.h"

namespace {

using Closing = FormsTest;

const QString Warning = QStringLiteral(
    "The data have NOT been sent.\r\nI dati NON sono stati inviati.\r\n"
    "WOULD YOU LIKE TO COMPLETE THE PROCEDURE?\r\nVUOI COMPLETARE LA PROCEDURA?");

TEST_F(Closing, RightAfterStartYesKeepsTheFormAndNoEndsTheProgram) {
    f->show();
    dialogs.Answers = {true, false};
    EXPECT_FALSE(f->close());
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    EXPECT_EQ(dialogs.Questions[0].Text, Warning);
    EXPECT_EQ(dialogs.Questions[0].Caption, QString(23, QLatin1Char(' ')) + QStringLiteral("QMX SOFTWARE"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(end.Halts.empty());

    EXPECT_TRUE(f->close());
    EXPECT_EQ(end.Halts, std::vector<int>{0});
    EXPECT_FALSE(Exists("DatiKVZxQMX.txt"));
}

TEST_F(Closing, CompleteButNeverSentConfirmsAndClosesOnEitherAnswer) {
    for (bool answer : {true, false}) {
        FormsTest::TearDown();
        FormsTest::SetUp();
        FillFields();
        Consent(f->RadioBNumariaIta);
        AnswerRight();
        f->EdMail2->setText(QStringLiteral("changed@istituto.example"));  // not compared when closing
        f->show();
        dialogs.Answers = {answer};
        EXPECT_TRUE(f->close());
        ASSERT_EQ(dialogs.Questions.size(), 1u);
        EXPECT_EQ(dialogs.Questions[0].Text, QStringLiteral("Chiudere?"));
        EXPECT_FALSE(f->isVisible());
        EXPECT_TRUE(end.Halts.empty());
        EXPECT_FALSE(Exists("DatiKVZxQMX.txt"));
    }
}

TEST_F(Closing, UnansweredWordQuestionIsMarkedAndWarned) {
    FillFields();
    f->RadioBTavello->setChecked(true);
    Consent(f->RadioBTavello);
    AnswerRight();
    f->show();
    dialogs.Answers = {true};
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(IsMarked(f->LabelWord));
    EXPECT_TRUE(state().Fl_Word);
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    EXPECT_EQ(dialogs.Questions[0].Text, Warning);
}

// Brings Window to the front and waits until it is the active one.
void Activate(QWidget* Window) {
    Window->show();
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window));
}

TEST_F(Closing, ReturningFromASystemBoxKeepsMessageAndFocus) {
    for (bool systemBox : {true, false}) {
        SCOPED_TRACE(systemBox ? "system box" : "window of the program");
        Activate(f);
        f->EdMail->setFocus();
        f->LabMail->setText(QStringLiteral("Missing @ symbol!"));

        QWidget other;
        other.winId();
        other.windowHandle()->setProperty(SystemBoxProperty, systemBox);
        Activate(&other);
        other.close();
        Activate(f);

        EXPECT_EQ(f->LabMail->text(), systemBox ? QStringLiteral("Missing @ symbol!") : QString());
        EXPECT_EQ(QApplication::focusWidget(), systemBox ? static_cast<QWidget*>(f->EdMail) : f->EdN1);
    }
}

}  // namespace
