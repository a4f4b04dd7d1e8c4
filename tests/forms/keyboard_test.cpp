// The request form at the keyboard, on the real back end: the tab order the layer lists and the one the
// Tab key walks, a radio group as one stop picked with the arrows, Enter on the request button, the
// focus kept through a refusal, and what a screen reader hears: each field's name, a refusal, the question.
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
const std::vector<std::string> Rows = {
    "EdN1",    "EdCgn1",           "EdN2",        "EdAdr",   "EdCity",       "EdCountry", "EdMail",
    "EdMail2", "RadioBNumariaIta", "CheckBoxLic", "MemoLic", "CheckBoxPriv", "MemoPriv",  "EdOp",
    "EdRis",   "Button1"};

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
    EXPECT_EQ(Walk(TKey::BackTab, 6), (std::vector<std::string>{"EdRis", "EdOp", "MemoPriv", "CheckBoxPriv",
                                                                "MemoLic", "CheckBoxLic"}));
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

// Each stop of the form by a name of its own, the same in the layer and on the platform's side.
TEST_F(Keyboard, ScreenReadersHearEachFieldByItsOwnName) {
    const std::string city = "Address (City-Country-Citt\xE0):";
    const struct {
        ui::TControl* control;
        std::string name;
    } cases[] = {
        {f->EdN1, "Name Surname/Company: name"},
        {f->EdCgn1, "Name Surname/Company: surname"},
        {f->EdN2, "Address (Street-Via-N\xB0):"},
        {f->EdAdr, city + " city"},
        {f->EdCity, city + " province"},
        {f->EdCountry, city + " country"},
        {f->EdMail, "E-Mail (certificata):"},
        {f->EdMail2, "Rewrite E-Mail:"},
        {f->RadioGroup1,
         "Per ambienti operativi Windows: 9x/NT/ME/2000Prof/XP/Vista/Win7/Win8 a 32 e 64 bit"},
        {f->RadioBNumariaIng, "TAVELLO NUMARIA (english language)" + std::string(44, ' ') + "40 Mb"},
        {f->CheckBoxLic, "License accepted"},
        {f->MemoLic, "License"},
        {f->CheckBoxPriv, "Privacy authorized"},
        {f->MemoPriv, "Privacy"},
        {f->EdOp, "Risolvi l'operazione   ->"},
        {f->EdRis, "Answer the question ->"},
        {f->Button1, "Request free Sw - Richiedi Sw gratuito"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.control->AccessibleName(), c.name) << c.control->Name();
        EXPECT_EQ(qmxtest::AccessibleName(*c.control), c.name) << c.control->Name();
    }
    // The products lie inside their group, which the prompt above it describes.
    EXPECT_EQ(f->RadioBNumariaIng->Parent(), f->RadioGroup1);
    EXPECT_EQ(qmxtest::AccessibleDescription(*f->RadioGroup1), "Select a product: - Seleziona un prodotto");
    for (ui::TControl* stop : ui::TabOrder(*f)) {
        EXPECT_FALSE(stop->Invalid()) << stop->Name();
        EXPECT_EQ(qmxtest::AccessibleDescription(*stop), "") << stop->Name();
    }
}

// A refusal: each marked field is invalid with its reason as its description, one announcement says the
// request was not sent and what needs attention, and the focus stays on the button.
TEST_F(Keyboard, ARefusalIsHeardAndEachMarkedFieldSaysWhy) {
    qmxtest::TakeAnnouncement(*f);
    f->EdN1->SetText("Istituto Comprensivo");
    f->EdMail->SetText("scuola.example");
    f->Button1->SetFocus();
    Press(TKey::Enter);
    EXPECT_EQ(FocusedName(), "Button1");
    EXPECT_EQ(
        qmxtest::TakeAnnouncement(*f),
        "Request not sent - Richiesta non inviata. Check - Controllare: Address (Street-Via-N\xB0); "
        "Address (City-Country-Citt\xE0): city; E-Mail (certificata); Rewrite E-Mail; Select a product: - "
        "Seleziona un prodotto; License accepted; Privacy authorized; Answer the question. Missing @ "
        "symbol!");
    const struct {
        ui::TControl* control;
        const char* reason;  // nullptr: not marked
    } fields[] = {
        {f->EdN1, nullptr},
        {f->EdCgn1, nullptr},
        {f->EdN2, "Required: street and number - Obbligatorio: via e numero"},
        {f->EdAdr, "Required: city - Obbligatorio: citt\xE0"},
        {f->EdMail, "Missing or wrong e-mail address - Indirizzo e-mail mancante o errato"},
        {f->EdMail2, "Type the same e-mail address again - Riscrivere lo stesso indirizzo e-mail"},
        {f->RadioGroup1, "Choose a product - Scegliere un prodotto"},
        {f->RadioBNumariaIta, "Choose a product - Scegliere un prodotto"},
        {f->CheckBoxLic, "Accept the License - Accettare la licenza"},
        {f->CheckBoxPriv, "Authorize Privacy - Autorizzare la privacy"},
        {f->EdRis, "Answer the question - Risolvi l'operazione"},
    };
    for (const auto& field : fields) {
        EXPECT_EQ(field.control->Invalid(), field.reason != nullptr) << field.control->Name();
        EXPECT_EQ(qmxtest::AccessibleDescription(*field.control), field.reason ? field.reason : "")
            << field.control->Name();
    }
    // Typing takes the mark back, and the reason with it.
    f->EdN2->SetText("Via Roma 1");
    EXPECT_FALSE(f->EdN2->Invalid());
    EXPECT_EQ(qmxtest::AccessibleDescription(*f->EdN2), "");

    // A wrong answer: the consents taken back are part of the announcement.
    FillFields();
    Consent(f->RadioBNumariaIta);
    qmxtest::TakeAnnouncement(*f);
    f->EdRis->SetText("999");
    f->Button1->SetFocus();
    Press(TKey::Enter);
    EXPECT_EQ(FocusedName(), "Button1");
    EXPECT_EQ(
        qmxtest::TakeAnnouncement(*f),
        "Request not sent - Richiesta non inviata. Check - Controllare: License accepted; Privacy "
        "authorized; Answer the question. Wrong or missing answer: the License and Privacy consents were "
        "withdrawn; tick them again for a new question - Risposta errata o mancante: consensi Licenza e "
        "Privacy ritirati; spuntarli di nuovo per una nuova domanda.");
}

// The question is said as it is drawn, and the answer box is named with it.
TEST_F(Keyboard, TheQuestionIsHeardAsItIsDrawn) {
    FillFields();
    qmxtest::Click(*f->RadioBNumariaIta);
    qmxtest::Click(*f->CheckBoxLic);
    qmxtest::TakeAnnouncement(*f);
    qmxtest::Click(*f->CheckBoxPriv);
    const std::string question = f->EdOp->Text();
    ASSERT_FALSE(question.empty());
    EXPECT_EQ(qmxtest::TakeAnnouncement(*f), "Question - Domanda: " + question + " =");
    EXPECT_EQ(qmxtest::AccessibleName(*f->EdRis), "Answer the question -> " + question + " =");
    EXPECT_EQ(qmxtest::AccessibleDescription(*f->EdRis), "Risolvi l'operazione -> " + question + " =");
    EXPECT_EQ(FocusedName(), "EdRis");
    // Consenting again without a new draw (the licence withdrawn) says nothing.
    qmxtest::Click(*f->CheckBoxLic);
    qmxtest::Click(*f->CheckBoxPriv);
    EXPECT_EQ(qmxtest::TakeAnnouncement(*f), "");
}

}  // namespace
