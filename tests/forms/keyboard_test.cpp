// The request form at the keyboard, on the real back end: the tab order the layer lists and the one the
// Tab key walks, a radio group as one stop picked with the arrows, Enter on the request button, the
// focus kept through a refusal, and the names a screen reader announces.
#include <string>
#include <vector>

#include "fixture.h"
#include "ui/keyboard.h"

namespace {

using ui::TKey;

class Keyboard : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        ASSERT_TRUE(qmxtest::Activate(*f));
        ASSERT_EQ(application->FocusedControl(), f->EdN1);
    }

    std::string FocusedName() const {
        const ui::TControl* focused = application->FocusedControl();
        return focused ? focused->Name() : "(none)";
    }

    std::vector<std::string> Walk(TKey Key, std::size_t Presses) {
        std::vector<std::string> visited;
        for (std::size_t i = 0; i < Presses; ++i) {
            qmxtest::PressKey(*f, Key);
            visited.push_back(FocusedName());
        }
        return visited;
    }

    void Press(TKey Key) { qmxtest::PressKey(*f, Key); }
};

std::vector<std::string> Names(const std::vector<ui::TControl*>& Controls) {
    std::vector<std::string> names;
    for (const ui::TControl* control : Controls) names.push_back(control->Name());
    return names;
}

// The rows of the form; the product group stands by its first usable product while none is chosen.
const std::vector<std::string> Rows = {"EdN1",     "EdCgn1",     "EdN2",         "EdAdr",   "EdCity",  "EdCountry",
                                       "EdMail",   "EdMail2",    "RadioBNumariaIta", "CheckBoxLic", "MemoLic",
                                       "CheckBoxPriv", "MemoPriv", "EdOp",      "EdRis",   "Button1"};

TEST_F(Keyboard, TabWalksTheRowsAsTheLayerListsThemAndRoundAgain) {
    EXPECT_EQ(Names(ui::TabOrder(*f)), Rows);
    std::vector<std::string> round(Rows.begin() + 1, Rows.end());
    round.push_back("EdN1");
    const std::string licence = f->MemoLic->Text();
    EXPECT_EQ(Walk(TKey::Tab, round.size()), round);
    EXPECT_EQ(f->MemoLic->Text(), licence) << "a memo took a tab character";
    EXPECT_EQ(Walk(TKey::BackTab, 3), (std::vector<std::string>{"Button1", "EdRis", "EdOp"}));

    // The word-processor question, when shown, is one stop after the products; the checked product
    // stands for its group.
    f->RadioBOrvane->SetChecked(true);  // from code: a product of the word-processor group (disabled)
    std::vector<std::string> withWord = Rows;
    withWord.insert(withWord.begin() + 9, "RadioBsi");
    EXPECT_EQ(Names(ui::TabOrder(*f)), withWord);
    f->RadioBno->SetChecked(true);
    withWord[9] = "RadioBno";
    EXPECT_EQ(Names(ui::TabOrder(*f)), withWord);
    f->EdMail2->SetFocus();
    EXPECT_EQ(Walk(TKey::Tab, 3), (std::vector<std::string>{"RadioBNumariaIta", "RadioBno", "CheckBoxLic"}));
}

TEST_F(Keyboard, ArrowsPickTheProductsInTheirVisibleOrderAndSpacePicksTheFocusedOne) {
    f->EdMail2->SetFocus();
    Press(TKey::Tab);
    ASSERT_EQ(FocusedName(), "RadioBNumariaIta");
    EXPECT_FALSE(f->RadioBNumariaIta->Checked()) << "reaching the group picks nothing";
    qmxtest::PressSpace(*f);
    EXPECT_TRUE(f->RadioBNumariaIta->Checked());
    EXPECT_EQ(f->EdProdQMX->Text(), "TAVELLO-NUMARIA-(italiano)");

    // Down walks the four usable products top to bottom and round again; Up walks back.
    const struct {
        TKey key;
        const char* product;
        const char* code;
    } steps[] = {
        {TKey::Down, "RadioBNumariaIng", "TAVELLO-NUMARIA-(English)"},
        {TKey::Down, "RadioBNumariaFra", "TAVELLO-NUMARIA-(francaises)"},
        {TKey::Right, "RadioBNumariaEsp", "TAVELLO-NUMARIA-(Espanol)"},
        {TKey::Down, "RadioBNumariaIta", "TAVELLO-NUMARIA-(italiano)"},
        {TKey::Up, "RadioBNumariaEsp", "TAVELLO-NUMARIA-(Espanol)"},
        {TKey::Left, "RadioBNumariaFra", "TAVELLO-NUMARIA-(francaises)"},
    };
    for (const auto& step : steps) {
        Press(step.key);
        EXPECT_EQ(FocusedName(), step.product);
        EXPECT_TRUE(static_cast<ui::TRadioButton*>(f->FindControl(step.product))->Checked()) << step.product;
        EXPECT_EQ(f->EdProdQMX->Text(), step.code);
    }
    // Tab leaves the group from the product picked; Shift+Tab comes back to it.
    EXPECT_EQ(Walk(TKey::Tab, 1), std::vector<std::string>{"CheckBoxLic"});
    EXPECT_EQ(Walk(TKey::BackTab, 1), std::vector<std::string>{"RadioBNumariaFra"});
}

TEST_F(Keyboard, ARefusedRequestLeavesTheFocusOnTheRequestButton) {
    f->Button1->SetFocus();
    Press(TKey::Enter);  // nothing filled in: refused
    EXPECT_TRUE(IsMarked(*f->LabEdN1));
    EXPECT_TRUE(f->Button1->Enabled());
    EXPECT_EQ(FocusedName(), "Button1");
    EXPECT_EQ(Walk(TKey::BackTab, 1), std::vector<std::string>{"EdRis"});

    // A wrong answer: the refusal withdraws the consent, whose handler puts the focus in the answer box
    // on its way; the button that was pressed has it at the end.
    FillFields();
    Consent(f->RadioBNumariaIta);
    f->EdRis->SetText("999");
    f->Button1->SetFocus();
    Press(TKey::Enter);
    EXPECT_FALSE(f->CheckBoxPriv->Checked());
    EXPECT_EQ(FocusedName(), "Button1");
    EXPECT_EQ(Walk(TKey::BackTab, 6),
              (std::vector<std::string>{"EdRis", "EdOp", "MemoPriv", "CheckBoxPriv", "MemoLic", "CheckBoxLic"}));
    // Enter elsewhere presses nothing.
    Press(TKey::Enter);
    EXPECT_EQ(FocusedName(), "CheckBoxLic");
    EXPECT_FALSE(f->CheckBoxLic->Checked());
    EXPECT_FALSE(Exists("DatiKVZxQMX.txt"));
}

TEST_F(Keyboard, EnterOnTheRequestButtonSendsTheRequest) {
    FillFields();
    Consent(f->RadioBNumariaEsp);
    AnswerRight();
    EXPECT_EQ(FocusedName(), "EdRis");  // the consent put the focus in the answer box
    Press(TKey::Tab);
    ASSERT_EQ(FocusedName(), "Button1");
    EXPECT_EQ(f->Button1->FontColor(), ui::clNavy);
    dialogs.Answers = {true};  // "Chiudere?"
    Press(TKey::Enter);
    EXPECT_TRUE(Exists("DatiKVZxQMX.txt"));
    EXPECT_TRUE(Exists("xReadme.txt"));
    EXPECT_EQ(dialogs.Messages.size(), 1u);
}

TEST_F(Keyboard, ScreenReadersAnnounceTheLabels) {
    const struct {
        ui::TControl* control;
        std::string name;
    } cases[] = {
        {f->EdN1, "Name Surname/Company:"},
        {f->EdN2, "Address (Street-Via-N\xB0):"},
        {f->EdAdr, "Address (City-Country-Citt\xE0):"},
        {f->EdMail, "E-Mail (certificata):"},
        {f->EdMail2, "Rewrite E-Mail:"},
        {f->MemoLic, "License"},
        {f->MemoPriv, "Privacy"},
        {f->EdOp, "Risolvi l'operazione   ->"},
        {f->EdRis, "Answer the question ->"},
        {f->CheckBoxLic, "accepted"},
        {f->CheckBoxPriv, "authorized"},
        {f->RadioBNumariaIng, "TAVELLO NUMARIA (english language)" + std::string(44, ' ') + "40 Mb"},
        {f->Button1, "Request free Sw - Richiedi Sw gratuito"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.control->AccessibleName(), c.name) << c.control->Name();
        EXPECT_EQ(qmxtest::AccessibleName(*c.control), c.name) << c.control->Name();
    }
    // The other boxes of a row share its label in the layer.
    for (ui::TControl* box : {static_cast<ui::TControl*>(f->EdCgn1), static_cast<ui::TControl*>(f->EdCity),
                              static_cast<ui::TControl*>(f->EdCountry)})
        EXPECT_EQ(box->AccessibleName(), box == f->EdCgn1 ? "Name Surname/Company:" : "Address (City-Country-Citt\xE0):");
}

}  // namespace
