// The request form at start and its live checks: marks, product choice, the word-processor question,
// and the mail check behind the hidden verification button.
#include <QApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTest>

#include "fixture.h"
#include "request/mail_check.h"

namespace {

using StartUp = FormsTest;
using LiveChecks = FormsTest;
using MailCheck = FormsTest;

TEST_F(StartUp, WindowSizeMessageLineAndFocusAfterActivation) {
    f->LabMail->setText(QStringLiteral("left over"));
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(f->frameGeometry().size(), QSize(532, 688));
    EXPECT_EQ(f->LabMail->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), f->EdN1);
}

TEST_F(StartUp, ControlsStartInTheirStates) {
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" QMX SOFTWARE - Modulo per richiesta fornitura gratuita riservato alle Scuole"));
    for (std::size_t i = 0; i < Products.size(); ++i) {
        QRadioButton* button = f->ProductButtons[i];
        EXPECT_EQ(button->objectName(), QString::fromLatin1(Products[i].Name));
        EXPECT_EQ(button->isEnabled(), Products[i].Enabled) << Products[i].Name;
        EXPECT_FALSE(button->isChecked());
    }
    EXPECT_EQ(f->RadioBMirento->text(), QStringLiteral("ORVANE MIRENTO (con sintesi vocale TTS italiano)") +
                                            QString(38, QLatin1Char(' ')) + QStringLiteral("750 Mb"));
    EXPECT_EQ(f->RadioBOrvane->text(),
              QStringLiteral("ORVANE Lettore vocale della lingua italiana (con sintesi vocale TTS italiano) 700 Mb"));
    for (QWidget* hidden : std::initializer_list<QWidget*>{f->LabelWord, f->Bevel5, f->RadioBsi, f->RadioBno, f->EdAllDtHs,
                                                           f->EdProdQMX})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_TRUE(f->EdOp->isReadOnly());
    EXPECT_TRUE(f->MemoLic->isReadOnly());
    EXPECT_TRUE(f->MemoPriv->isReadOnly());
    EXPECT_TRUE(f->Button1->isEnabled());
    EXPECT_FALSE(f->CheckBoxLic->isChecked());
    EXPECT_FALSE(f->CheckBoxPriv->isChecked());
    EXPECT_EQ(f->LabMail->text(), QStringLiteral("   "));
    EXPECT_EQ(f->Label11->text(), QStringLiteral("In case of difficulty in filling write to QMX SOFTWARE:  info@qmx.example"));
    EXPECT_EQ(f->Label1->text(), QString(19, QLatin1Char(' ')) + QStringLiteral("Select a product: - Seleziona un prodotto: "));
    // The hidden forms keep their own names and captions.
    EXPECT_EQ(forms->ForVerMail->windowTitle(), QStringLiteral("VerMail"));
    EXPECT_TRUE(forms->ForVerMail->BitBVerMail->isHidden());
    EXPECT_EQ(forms->MainFrm->CStrings->toPlainText(), QStringLiteral("CStrings"));
}

TEST_F(StartUp, DisabledProductsCannotBeChosenAndTheCatalogueButtonDoesNothing) {
    f->show();
    QTest::mouseClick(f->RadioBOrvane, Qt::LeftButton);
    EXPECT_FALSE(f->RadioBOrvane->isChecked());
    EXPECT_EQ(f->EdProdQMX->text(), QString());
    f->BitBCatalogo->click();
    EXPECT_TRUE(dialogs.Messages.empty() && dialogs.Errors.empty() && dialogs.Questions.empty());
    EXPECT_TRUE(f->isVisible());
}

TEST_F(LiveChecks, ChangeHandlersClearTheirMarks) {
    const struct {
        QLineEdit* edit;
        QLabel* label;
        bool clearsProductMark;
    } cases[] = {
        {f->EdN1, f->LabEdN1, true},     {f->EdN2, f->LabEdN2, true},   {f->EdAdr, f->LabAdr, true},
        {f->EdMail, f->LabMail2, true},  {f->EdMail2, f->LabMail3, false},
    };
    for (const auto& c : cases) {
        Mark(c.label);
        Mark(f->Label6);
        QTest::keyClicks(c.edit, QStringLiteral("x"));
        EXPECT_FALSE(IsMarked(c.label)) << c.edit->objectName().toStdString();
        EXPECT_EQ(IsMarked(f->Label6), !c.clearsProductMark) << c.edit->objectName().toStdString();
    }
    // The optional boxes have no handler.
    Mark(f->Label6);
    Mark(f->LabEdN1);
    for (QLineEdit* optional : {f->EdCgn1, f->EdCity, f->EdCountry}) QTest::keyClicks(optional, QStringLiteral("y"));
    EXPECT_TRUE(IsMarked(f->Label6));
    EXPECT_TRUE(IsMarked(f->LabEdN1));
}

TEST_F(LiveChecks, TypingAnAddressEmptiesTheMessageLine) {
    f->LabMail->setText(QStringLiteral("Use lowercase!"));
    QTest::keyClicks(f->EdMail, QStringLiteral("a"));
    EXPECT_EQ(f->LabMail->text(), QString());
}

TEST_F(LiveChecks, SettingTheSameValueFromCodeRunsNoHandler) {
    f->EdN1->setText(QStringLiteral("abc"));
    Mark(f->LabEdN1);
    SetText(f->EdN1, QStringLiteral("abc"));
    EXPECT_TRUE(IsMarked(f->LabEdN1));
    Mark(f->CheckBoxLic);
    SetChecked(f->CheckBoxLic, false);
    EXPECT_TRUE(IsMarked(f->CheckBoxLic));
    SetChecked(f->CheckBoxLic, true);  // a real change runs the click handler
    EXPECT_FALSE(IsMarked(f->CheckBoxLic));
}

TEST_F(LiveChecks, ProductsWriteTheirCodeAndShowTheWordQuestion) {
    f->show();
    for (std::size_t i = 4; i < Products.size() - 1; ++i) {
        f->ProductButtons[i]->click();
        EXPECT_EQ(f->EdProdQMX->text(), QString::fromLatin1(Products[i].Code));
        EXPECT_TRUE(f->LabelWord->isHidden());
    }
    EXPECT_EQ(f->EdProdQMX->text(), QStringLiteral("TAVELLO-NUMARIA-(Espanol)"));
    // A word-processor product, chosen from code since its button is disabled on the form.
    f->RadioBTavello->setChecked(true);
    EXPECT_EQ(f->EdProdQMX->text(), QStringLiteral("ORVANE-TAVELLO"));
    for (QWidget* control : std::initializer_list<QWidget*>{f->LabelWord, f->Bevel5, f->RadioBsi, f->RadioBno})
        EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();

    f->RadioBsi->click();
    f->RadioBNumariaIta->click();  // hides the question, keeps its answer
    EXPECT_TRUE(f->RadioBsi->isHidden());
    EXPECT_TRUE(f->RadioBsi->isChecked());
    f->RadioBTavello->setChecked(true);
    EXPECT_TRUE(f->RadioBsi->isVisible());
    EXPECT_TRUE(f->RadioBsi->isChecked());
}

TEST_F(LiveChecks, WordAnswersExcludeEachOther) {
    f->RadioBTavello->setChecked(true);
    f->show();
    const struct {
        QCheckBox* click;
        bool si, no;
    } steps[] = {
        {f->RadioBno, false, true},
        {f->RadioBsi, true, false},   // checking one unchecks the other
        {f->RadioBsi, false, false},  // unchecking leaves the other alone: both may be unchecked
        {f->RadioBno, false, true},
        {f->RadioBno, false, false},
    };
    for (const auto& step : steps) {
        Mark(f->LabelWord);
        step.click->click();
        EXPECT_EQ(f->RadioBsi->isChecked(), step.si);
        EXPECT_EQ(f->RadioBno->isChecked(), step.no);
        EXPECT_FALSE(IsMarked(f->LabelWord));
    }
}

TEST_F(LiveChecks, LicenceClickWithoutProductMarksTheProductLabelEitherWay) {
    for (bool expectChecked : {true, false}) {
        Unmark(f->Label1);
        Mark(f->CheckBoxLic);
        f->CheckBoxLic->click();
        EXPECT_EQ(f->CheckBoxLic->isChecked(), expectChecked);
        EXPECT_TRUE(IsMarked(f->Label1));
        EXPECT_FALSE(IsMarked(f->CheckBoxLic));
    }
    f->RadioBNumariaIng->click();
    EXPECT_FALSE(IsMarked(f->Label1));
    f->CheckBoxLic->click();
    EXPECT_FALSE(IsMarked(f->Label1));
}

TEST_F(LiveChecks, AnotherProductWithdrawsTheConsent) {
    FillFields();
    Consent(f->RadioBNumariaIta);
    ASSERT_TRUE(f->CheckBoxPriv->isChecked());
    f->RadioBNumariaIng->click();
    EXPECT_FALSE(f->CheckBoxPriv->isChecked());
}

TEST_F(MailCheck, VerdictsAndMessages) {
    const struct {
        const char* address;
        bool controlFirst;  // ControlMail, then the verification button; otherwise the other way round
        bool chioc;
        const char* message;
    } cases[] = {
        {"ab@cd.qqq", true, true, "kept"},
        {"abcd.qqq", true, false, "Missing @ symbol!"},
        {"abcd.qqq", false, false, "Missing @ symbol!"},
        {"ab@cd", true, false, "Missing domain portion (.com,.net,etc)"},
        {"ab@cd", false, true, "Missing domain portion (.com,.net,etc)"},
        {"", true, false, "Data to small!"},
    };
    for (const auto& c : cases) {
        f->EdMail->setText(QString::fromLatin1(c.address));
        f->LabMail->setText(QStringLiteral("kept"));
        forms->ForVerMail->xEMail->setText(QStringLiteral("ok@ok.example"));  // read by nobody
        state().Fl_Chioc = !c.chioc;
        if (c.controlFirst) {
            ControlMail(ToAnsi(f->EdMail->text()), state());
            forms->ForVerMail->BitBVerMail->click();
        } else {
            forms->ForVerMail->BitBVerMail->click();
            ControlMail(ToAnsi(f->EdMail->text()), state());
        }
        EXPECT_EQ(state().Fl_Chioc, c.chioc) << c.address;
        EXPECT_EQ(f->LabMail->text(), QString::fromLatin1(c.message)) << c.address;
    }
}

}  // namespace
