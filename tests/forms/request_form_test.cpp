// The request form at start and its live checks: marks, product choice, the word-processor question,
// and the mail check behind the hidden verification button.
#include "fixture.h"
#include "request/mail_check.h"

using namespace forms;
using namespace qmx::request;

namespace {

using StartUp = FormsTest;
using LiveChecks = FormsTest;
using MailCheck = FormsTest;

TEST_F(StartUp, WindowSizeMessageLineAndFocusAfterActivation) {
    // Puts text in the line first, so that the empty string checked below can only come from
    // activation. A form not yet activated holds three spaces here, as the next test checks.
    f->LabMail->SetText(std::string("left over"));
    ASSERT_TRUE(qmxtest::Activate(*f));
    EXPECT_EQ(f->Width(), 532);
    EXPECT_EQ(f->Height(), 688);
    EXPECT_EQ(f->LabMail->Text(), std::string());
    EXPECT_EQ(application->FocusedControl(), f->EdN1);
}

TEST_F(StartUp, ControlsStartInTheirStates) {
    EXPECT_EQ(f->Text(),
              std::string(" QMX SOFTWARE - Modulo per richiesta fornitura gratuita riservato alle Scuole"));
    for (std::size_t i = 0; i < Products.size(); ++i) {
        ui::TRadioButton* button = f->ProductButtons[i];
        EXPECT_EQ(button->Name(), std::string(Products[i].Name));
        EXPECT_EQ(button->Enabled(), Products[i].Enabled) << Products[i].Name;
        EXPECT_FALSE(button->Checked());
    }
    EXPECT_EQ(f->RadioBMirento->Text(), std::string("ORVANE MIRENTO (con sintesi vocale TTS italiano)") +
                                            std::string(38, ' ') + std::string("750 Mb"));
    EXPECT_EQ(
        f->RadioBOrvane->Text(),
        std::string("ORVANE Lettore vocale della lingua italiana (con sintesi vocale TTS italiano) 700 Mb"));
    for (ui::TControl* hidden : std::initializer_list<ui::TControl*>{f->LabelWord, f->Bevel5, f->RadioBsi,
                                                                     f->RadioBno, f->EdAllDtHs, f->EdProdQMX})
        EXPECT_TRUE(!hidden->Visible()) << hidden->Name();
    EXPECT_TRUE(f->EdOp->ReadOnly());
    EXPECT_TRUE(f->MemoLic->ReadOnly());
    EXPECT_TRUE(f->MemoPriv->ReadOnly());
    EXPECT_TRUE(f->Button1->Enabled());
    EXPECT_FALSE(f->CheckBoxLic->Checked());
    EXPECT_FALSE(f->CheckBoxPriv->Checked());
    EXPECT_EQ(f->LabMail->Text(), std::string("   "));
    EXPECT_EQ(f->Label11->Text(),
              std::string("In case of difficulty in filling write to QMX SOFTWARE:  info@qmx.example"));
    EXPECT_EQ(f->Label1->Text(),
              std::string(19, ' ') + std::string("Select a product: - Seleziona un prodotto: "));
    // The hidden forms keep their own names and captions.
    EXPECT_EQ(forms->ForVerMail->Text(), std::string("VerMail"));
    EXPECT_TRUE(!forms->ForVerMail->BitBVerMail->Visible());
    EXPECT_EQ(forms->MainFrm->CStrings->Text(), std::string("CStrings"));
}

TEST_F(StartUp, DisabledProductsCannotBeChosenAndTheCatalogueButtonDoesNothing) {
    f->Show();
    // The click goes through the button as a user's would, and a disabled button ignores it.
    // Setting Checked from code does work on a disabled product, which later tests use to reach
    // the word-processor question.
    qmxtest::Click(*f->RadioBOrvane);
    EXPECT_FALSE(f->RadioBOrvane->Checked());
    EXPECT_EQ(f->EdProdQMX->Text(), std::string());
    qmxtest::Click(*f->BitBCatalogo);
    EXPECT_TRUE(dialogs.Messages.empty() && dialogs.Errors.empty() && dialogs.Questions.empty());
    EXPECT_TRUE(f->Showing());
}

TEST_F(LiveChecks, ChangeHandlersClearTheirMarks) {
    const struct {
        ui::TEdit* edit;
        ui::TLabel* label;
        bool clearsProductMark;
    } cases[] = {
        {f->EdN1, f->LabEdN1, true},    {f->EdN2, f->LabEdN2, true},      {f->EdAdr, f->LabAdr, true},
        {f->EdMail, f->LabMail2, true}, {f->EdMail2, f->LabMail3, false},
    };
    for (const auto& c : cases) {
        Mark(*c.label);
        Mark(*f->Label6);
        qmxtest::Type(*c.edit, std::string("x"));
        EXPECT_FALSE(IsMarked(*c.label)) << c.edit->Name();
        EXPECT_EQ(IsMarked(*f->Label6), !c.clearsProductMark) << c.edit->Name();
    }
    // The optional boxes have no handler.
    Mark(*f->Label6);
    Mark(*f->LabEdN1);
    for (ui::TEdit* optional : {f->EdCgn1, f->EdCity, f->EdCountry})
        qmxtest::Type(*optional, std::string("y"));
    EXPECT_TRUE(IsMarked(*f->Label6));
    EXPECT_TRUE(IsMarked(*f->LabEdN1));
}

TEST_F(LiveChecks, TypingAnAddressEmptiesTheMessageLine) {
    f->LabMail->SetText(std::string("Use lowercase!"));
    qmxtest::Type(*f->EdMail, std::string("a"));
    EXPECT_EQ(f->LabMail->Text(), std::string());
}

TEST_F(LiveChecks, SettingTheSameValueFromCodeRunsNoHandler) {
    f->EdN1->SetText(std::string("abc"));
    // Marked only after the first SetText, which changes the text and so runs the handler that
    // clears the mark. The second call brings the same "abc", and the mark has to survive it.
    Mark(*f->LabEdN1);
    f->EdN1->SetText("abc");
    EXPECT_TRUE(IsMarked(*f->LabEdN1));
    Mark(*f->CheckBoxLic);
    // The box starts unchecked, so this sets the value it already has.
    f->CheckBoxLic->SetChecked(false);
    EXPECT_TRUE(IsMarked(*f->CheckBoxLic));
    f->CheckBoxLic->SetChecked(true);  // a real change runs the click handler
    EXPECT_FALSE(IsMarked(*f->CheckBoxLic));
}

TEST_F(LiveChecks, ProductsWriteTheirCodeAndShowTheWordQuestion) {
    f->Show();
    for (std::size_t i = 4; i < Products.size() - 1; ++i) {
        qmxtest::Click(*f->ProductButtons[i]);
        EXPECT_EQ(f->EdProdQMX->Text(), std::string(Products[i].Code));
        EXPECT_TRUE(!f->LabelWord->Visible());
    }
    EXPECT_EQ(f->EdProdQMX->Text(), std::string("TAVELLO-NUMARIA-(Espanol)"));
    // A word-processor product, chosen from code since its button is disabled on the form.
    f->RadioBTavello->SetChecked(true);
    EXPECT_EQ(f->EdProdQMX->Text(), std::string("ORVANE-TAVELLO"));
    for (ui::TControl* control :
         std::initializer_list<ui::TControl*>{f->LabelWord, f->Bevel5, f->RadioBsi, f->RadioBno})
        EXPECT_TRUE(control->Showing()) << control->Name();

    qmxtest::Click(*f->RadioBsi);
    qmxtest::Click(*f->RadioBNumariaIta);  // hides the question, keeps its answer
    EXPECT_TRUE(!f->RadioBsi->Visible());
    EXPECT_TRUE(f->RadioBsi->Checked());
    f->RadioBTavello->SetChecked(true);
    EXPECT_TRUE(f->RadioBsi->Showing());
    EXPECT_TRUE(f->RadioBsi->Checked());
}

TEST_F(LiveChecks, WordAnswersExcludeEachOther) {
    f->RadioBTavello->SetChecked(true);
    f->Show();
    const struct {
        ui::TCheckBox* click;
        bool si, no;
    } steps[] = {
        {f->RadioBno, false, true},  {f->RadioBsi, true, false},  // checking one unchecks the other
        {f->RadioBsi, false, false},  // unchecking leaves the other alone: both may be unchecked
        {f->RadioBno, false, true},  {f->RadioBno, false, false},
    };
    for (const auto& step : steps) {
        Mark(*f->LabelWord);
        qmxtest::Click(*step.click);
        EXPECT_EQ(f->RadioBsi->Checked(), step.si);
        EXPECT_EQ(f->RadioBno->Checked(), step.no);
        EXPECT_FALSE(IsMarked(*f->LabelWord));
    }
}

TEST_F(LiveChecks, LicenceClickWithoutProductMarksTheProductLabelEitherWay) {
    for (bool expectChecked : {true, false}) {
        // The first pass leaves Label1 marked; without this the second could not show that
        // unchecking marks it too. After both passes the box is unchecked again and the mark is
        // still set, ready for the product click below to clear it.
        Unmark(*f->Label1);
        Mark(*f->CheckBoxLic);
        qmxtest::Click(*f->CheckBoxLic);
        EXPECT_EQ(f->CheckBoxLic->Checked(), expectChecked);
        EXPECT_TRUE(IsMarked(*f->Label1));
        EXPECT_FALSE(IsMarked(*f->CheckBoxLic));
    }
    qmxtest::Click(*f->RadioBNumariaIng);
    EXPECT_FALSE(IsMarked(*f->Label1));
    qmxtest::Click(*f->CheckBoxLic);
    EXPECT_FALSE(IsMarked(*f->Label1));
}

TEST_F(LiveChecks, AnotherProductWithdrawsTheConsent) {
    FillFields();
    Consent(f->RadioBNumariaIta);
    // Without this check the test would also pass if the consent had never been given.
    ASSERT_TRUE(f->CheckBoxPriv->Checked());
    qmxtest::Click(*f->RadioBNumariaIng);
    EXPECT_FALSE(f->CheckBoxPriv->Checked());
}

// ControlMail and the verification button both set Fl_Chioc, and the last to run decides. For
// "ab@cd" a click last leaves false and ControlMail last leaves true, with the same message either
// way; "abcd.qqq" ends false in both orders.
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
        f->EdMail->SetText(std::string(c.address));
        f->LabMail->SetText(std::string("kept"));
        forms->ForVerMail->xEMail->SetText(std::string("ok@ok.example"));  // read by nobody
        // Starts from the opposite of the expected value, so a check that never wrote the flag
        // would fail the case.
        state().Fl_Chioc = !c.chioc;
        if (c.controlFirst) {
            ControlMail(f->EdMail->Text(), state());
            qmxtest::Click(*forms->ForVerMail->BitBVerMail);
        } else {
            qmxtest::Click(*forms->ForVerMail->BitBVerMail);
            ControlMail(f->EdMail->Text(), state());
        }
        EXPECT_EQ(state().Fl_Chioc, c.chioc) << c.address;
        EXPECT_EQ(f->LabMail->Text(), std::string(c.message)) << c.address;
    }
}

}  // namespace
