#include "forms/FormOr.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "base/cp1252.h"
#include "base/exception.h"
#include "base/secret.h"
#include "forms/ForVerMail.h"
#include "forms/FormFTP.h"
#include "forms/MainFrm.h"
#include "forms/make_controls.h"
#include "platform/files.h"
#include "request/mail_check.h"
#include "request/questions.h"
#include "request/request_text.h"
#include "request/school_messages.h"
#include "ui/file_name.h"
#include "workbench/request_file.h"

using forms::TRequestApp;
using namespace qmx;
using namespace qmx::request;
using namespace qmx::system;
using namespace ui;
using forms::MakeEdit;

namespace {

// The small dialog font the places of the form are measured for: 11 pixels, in a narrow sans-serif
// face where one is installed.
TFont DialogFont(int Pixels = 11, bool Bold = false) {
    // The point size stays 0 so that the pixel size decides, which keeps the text in proportion to
    // the fixed coordinates used below.
    return TFont{{"Liberation Sans", "Arial", "DejaVu Sans Condensed", "DejaVu Sans"}, Pixels, 0, Bold};
}

constexpr int SmallPrint = 10;

// UTF-8 source text in the form's code page.
std::string Ansi(const char* Utf8) { return Cp1252FromUtf8(Utf8); }

// A label in the dialog font, navy unless told otherwise.
TLabel* MakeLabel(TWinControl& Parent, const char* Name, const std::string& Caption, int Left, int Top,
                  TColor Colour = clNavy, int Pixels = 11, bool Bold = false) {
    // The qualifier selects the shared helper; this function hides that name inside the file and
    // adds the dialog font to the call.
    return forms::MakeLabel(Parent, Name, Caption, Left, Top, DialogFont(Pixels, Bold), Colour);
}

TBevel* MakeBevel(TWinControl& Parent, const char* Name, int Left, int Top, int Width, int Height) {
    TBevel& bevel = Parent.Add<TBevel>(Name);
    bevel.SetBounds(Left, Top, Width, Height);
    return &bevel;
}

TCheckBox* MakeCheckBox(TWinControl& Parent, const char* Name, const std::string& Caption, int Left,
                        int Top) {
    TCheckBox& box = Parent.Add<TCheckBox>(Name);
    box.SetText(Caption);
    box.SetBounds(Left, Top, 0, 0);
    return &box;
}

TMemo* MakeInfoMemo(TWinControl& Parent, const char* Name, const char* Text, int Left, int Top) {
    TMemo& memo = Parent.Add<TMemo>(Name);
    memo.SetBounds(Left, Top, 393, 41);
    memo.SetText(Ansi(Text));
    memo.SetReadOnly(true);
    memo.SetVerticalScrollBar(true);
    memo.SetColor(clInfoBk);
    return &memo;
}

// What LabMail says of a character the request's code page cannot hold, as UTF-8 text.
std::string ForeignCharacterMessage(char32_t Character) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(Character));
    return "Carattere non ammesso / Character not allowed: \"" +
           Utf8FromUnicode(std::u32string(1, Character)) + "\" (" + code + ")";
}

// What a screen reader is told, in Italian and English as the form's own texts are.
constexpr const char* NotSent = "Request not sent - Richiesta non inviata.";
constexpr const char* Check = "Check - Controllare:";
constexpr const char* ConsentsWithdrawn =
    "Wrong or missing answer: the License and Privacy consents were withdrawn; tick them again for a new "
    "question"
    " - Risposta errata o mancante: consensi Licenza e Privacy ritirati; spuntarli di nuovo per una nuova "
    "domanda.";
constexpr const char* NewQuestion = "Question - Domanda:";

// A text without the blanks at its ends and without a closing colon or arrow, to stand in a list.
std::string ListItem(std::string Text) {
    while (!Text.empty() &&
           (Text.back() == ' ' || Text.back() == ':' || Text.back() == '>' || Text.back() == '-'))
        Text.pop_back();
    const std::size_t first = Text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : Text.substr(first);
}

// Writes one of the request's files, named as typed (Windows-1252), whole or not at all. A failure tells
// the school what to do, then names the file with its folder and the cause.
void WriteRequestFile(const std::string& FileName, const std::string& Bytes) {
    try {
        qmx::WriteWholeFile(FileSystemName(FileName), Bytes, qmx::OutputAccess::Shared,
                            FullFileName(FileName));
    } catch (const qmx::FileError& e) {
        const std::string message = FileNotWrittenMessage(Utf8FromCp1252(e.what()));
        EchoToStderr(message);
        throw qmx::Exception(Cp1252FromUtf8(message));
    }
}

}  // namespace

TFormOr::TFormOr(TRequestApp& App) : TForm(App.Ui, "FormOr"), fApp(App) {
    SetText(" QMX SOFTWARE - Modulo per richiesta fornitura gratuita riservato alle Scuole");
    SetFont(DialogFont());
    SetClientSize(515, 673);
    BuildControls();
    OnCreate = [this] { FormCreate(); };
    OnActivate = [this] { FormActivate(); };
    OnCloseQuery = [this](bool& CanClose) { FormCloseQuery(CanClose); };
    // Has to come last: it leads to FormCreate through OnCreate, which writes to boxes that
    // BuildControls must already have made.
    RunCreate();
}

void TFormOr::BuildControls() {
    const std::string& techMail = fApp.Settings.TechMail;

    // Frames first, so they lie under the controls they frame.
    Bevel4 = MakeBevel(*this, "Bevel4", 0, 0, 497, 633);
    Bevel1 = MakeBevel(*this, "Bevel1", 8, 24, 481, 180);
    Bevel3 = MakeBevel(*this, "Bevel3", 8, 208, 481, 342);
    Bevel2 = MakeBevel(*this, "Bevel2", 8, 553, 233, 28);

    Label10 = MakeLabel(
        *this, "Label10",
        "WARNING: fill out this form on the target PC, where you will install the required software", 52, 1,
        clBlue, SmallPrint);
    Label6 = MakeLabel(
        *this, "Label6",
        Ansi("Compilare questa form sul PC di destinazione, dove verrà installato il software richiesto"), 48,
        12, clBlue, SmallPrint);

    // The picture at the top left: the maker's initials on a navy ground.
    Image1 = &Add<TImage>("Image1");
    Image1->SetBounds(12, 28, 45, 45);
    Image1->SetColor(clNavy);
    Image1->SetFontColor(clWhite);
    Image1->SetFont(TFont{{}, 15, 0, true});
    Image1->SetText("QMX");

    // The catalogue button has no action; the panel above lies over it.
    BitBCatalogo = &Add<TBitBtn>("BitBCatalogo");
    BitBCatalogo->SetText("Download Catalog");
    BitBCatalogo->SetBounds(200, 39, 153, 25);

    Panel1 = &Add<TPanel>("Panel1");
    Panel1->SetBounds(64, 28, 417, 38);
    Label8 = MakeLabel(*Panel1, "Label8",
                       "Enter all the required information accurately for sending free copy", 8, 4);
    Label3 =
        MakeLabel(*Panel1, "Label3",
                  "Inserire con precisione tutti i dati richiesti per l'invio della copia gratuita", 8, 20);

    LabEdN1 = MakeLabel(*this, "LabEdN1", "Name Surname/Company:", 16, 76);
    EdN1 = MakeEdit(*this, "EdN1", 152, 70, 161);
    EdCgn1 = MakeEdit(*this, "EdCgn1", 312, 70, 169);
    EdAllDtHs = MakeEdit(*this, "EdAllDtHs", 168, 70, 265);
    EdAllDtHs->Hide();
    LabEdN2 = MakeLabel(*this, "LabEdN2", Ansi("Address (Street-Via-N°): "), 16, 100);
    EdN2 = MakeEdit(*this, "EdN2", 152, 94, 329);
    LabAdr = MakeLabel(*this, "LabAdr", Ansi("Address (City-Country-Città):"), 16, 124);
    EdAdr = MakeEdit(*this, "EdAdr", 152, 118, 161);
    EdCity = MakeEdit(*this, "EdCity", 312, 118, 97);
    EdCountry = MakeEdit(*this, "EdCountry", 408, 118, 73);
    EdProdQMX = MakeEdit(*this, "EdProdQMX", 184, 122, 121);
    EdProdQMX->Hide();
    LabMail2 = MakeLabel(*this, "LabMail2", "E-Mail (certificata):", 16, 148);
    EdMail = MakeEdit(*this, "EdMail", 152, 142, 329);
    LabMail = MakeLabel(*this, "LabMail", "   ", 152, 163, clRed);
    LabMail->SetBounds(152, 163, 329, 0);  // at least as wide as the address box above it
    LabMail3 = MakeLabel(*this, "LabMail3", "Rewrite E-Mail:", 16, 185);
    EdMail2 = MakeEdit(*this, "EdMail2", 152, 179, 329);

    Label1 = MakeLabel(*this, "Label1", "                   Select a product: - Seleziona un prodotto: ", 16,
                       212, clNavy, 13, true);
    RadioGroup1 = &Add<TGroupBox>("RadioGroup1");
    RadioGroup1->SetText(
        " Per ambienti operativi Windows: 9x/NT/ME/2000Prof/XP/Vista/Win7/Win8 a 32 e 64 bit  ");
    RadioGroup1->SetBounds(16, 232, 465, 185);

    // The products inside their group, so a screen reader hears them as its choices; their places are
    // those of the form's layout (32, 252 and down), counted from the group's corner.
    for (std::size_t i = 0; i < Products.size(); ++i) {
        const TProduct& product = Products[i];
        TRadioButton& button = RadioGroup1->Add<TRadioButton>(product.Name);
        button.SetText(product.Caption());
        button.SetBounds(32 - RadioGroup1->Left(), 252 - RadioGroup1->Top() + 18 * int(i), 447, 17);
        button.SetEnabled(product.Enabled);
        button.SetFontColor(clBlue);
        button.OnClick = [this, i] { ProductClick(i); };
        ProductButtons[i] = &button;
    }
    RadioBOrvane = ProductButtons[0];
    RadioBTavello = ProductButtons[1];
    RadioBMirento = ProductButtons[2];
    RadioBBrisale = ProductButtons[3];
    RadioBNumariaIta = ProductButtons[4];
    RadioBNumariaIng = ProductButtons[5];
    RadioBNumariaFra = ProductButtons[6];
    RadioBNumariaEsp = ProductButtons[7];
    RadioBCorvenda = ProductButtons[8];

    Bevel5 = MakeBevel(*this, "Bevel5", 16, 426, 465, 31);
    LabelWord = MakeLabel(*this, "LabelWord",
                          Ansi(" Indicare se sul vostro PC è installato l'editor di testi \"Microsoft Word\" "
                               "(MS Word di \"Office\"):  "),
                          24, 420);
    RadioBsi = MakeCheckBox(*this, "RadioBsi", Ansi("SI', sul mio PC è installato MSWord."), 32, 435);
    RadioBno = MakeCheckBox(*this, "RadioBno", Ansi("NO, sul mio PC non è installato MSWord"), 248, 435);
    // The two answers exclude each other: one stop for the keyboard, as a radio group.
    RadioBsi->SetGroupIndex(1);
    RadioBno->SetGroupIndex(1);
    SetWordQuestionVisible(false);

    // Each box before the text it accepts: the tab order reads the row from the left.
    Label4 = MakeLabel(*this, "Label4", "License", 35, 474);
    CheckBoxLic = MakeCheckBox(*this, "CheckBoxLic", "accepted", 16, 488);
    MemoLic = MakeInfoMemo(*this, "MemoLic", LicenceText, 88, 464);
    Label5 = MakeLabel(*this, "Label5", "Privacy", 43, 512);
    CheckBoxPriv = MakeCheckBox(*this, "CheckBoxPriv", "authorized", 16, 528);
    MemoPriv = MakeInfoMemo(*this, "MemoPriv", PrivacyText, 88, 504);

    Label13 = MakeLabel(*this, "Label13", "Answer the question ->", 12, 553);
    Label15 = MakeLabel(*this, "Label15", "Risolvi l'operazione   ->", 12, 566);
    EdOp = MakeEdit(*this, "EdOp", 120, 555, 65, 24);
    EdOp->SetReadOnly(true);
    EdOp->SetFont(DialogFont(11, true));
    EdOp->SetColor(clActiveBorder);
    Label7 = MakeLabel(*this, "Label7", "=", 187, 557);
    EdRis = MakeEdit(*this, "EdRis", 198, 555, 41, 24);
    EdRis->SetFont(DialogFont(11, true));

    Button1 = &Add<TButton>("Button1");
    Button1->SetText("Request free Sw - Richiedi Sw gratuito");
    Button1->SetBounds(248, 554, 241, 25);
    Button1->SetFont(DialogFont(11, true));
    Button1->SetFontColor(clNavy);

    Label9 =
        MakeLabel(*this, "Label9", "To proceed with the order is essential to correctly complete each field.",
                  96, 584, clBlue, SmallPrint);
    Label2 = MakeLabel(*this, "Label2",
                       Ansi("Per procedere all'ordine è indispensabile compilare correttamente ogni campo. "),
                       80, 595, clBlue, SmallPrint);
    Label11 =
        MakeLabel(*this, "Label11", "In case of difficulty in filling write to QMX SOFTWARE:  " + techMail,
                  72, 607, clNavy, SmallPrint);
    Label12 =
        MakeLabel(*this, "Label12",
                  Ansi("In caso di difficoltà nella compilazione scrivere a QMX SOFTWARE:  ") + techMail, 48,
                  618, clNavy, SmallPrint);

    // What a screen reader announces for each box: its row's label.
    for (const auto& [control, label] :
         std::initializer_list<std::pair<TControl*, TLabel*>>{{EdN1, LabEdN1},
                                                              {EdCgn1, LabEdN1},
                                                              {EdN2, LabEdN2},
                                                              {EdAdr, LabAdr},
                                                              {EdCity, LabAdr},
                                                              {EdCountry, LabAdr},
                                                              {EdMail, LabMail2},
                                                              {EdMail2, LabMail3},
                                                              {MemoLic, Label4},
                                                              {MemoPriv, Label5},
                                                              {EdOp, Label15},
                                                              {EdRis, Label13}})
        control->SetLabelledBy(label);
    NameTheFields();

    // What the request's code page cannot hold is marked as it is typed, after the box's own handler.
    const auto thenForeign = [this](void (TFormOr::*Handler)()) {
        return [this, Handler] {
            if (Handler) (this->*Handler)();
            ShowForeignCharacters();
        };
    };
    EdN1->OnChange = thenForeign(&TFormOr::EdN1Change);
    EdN2->OnChange = thenForeign(&TFormOr::EdN2Change);
    EdAdr->OnChange = thenForeign(&TFormOr::EdAdrChange);
    EdProdQMX->OnChange = [this] { EdProdQMXChange(); };
    EdMail->OnChange = thenForeign(&TFormOr::EdMailChange);
    EdMail2->OnChange = thenForeign(&TFormOr::EdMail2Change);
    for (TEdit* edit : {EdCgn1, EdCity, EdCountry}) edit->OnChange = thenForeign(nullptr);
    EdRis->OnChange = [this] { EdRisChange(); };
    CheckBoxLic->OnClick = [this] { CheckBoxLicClick(); };
    CheckBoxPriv->OnClick = [this] { CheckBoxPrivClick(); };
    RadioBsi->OnClick = [this] { RadioBsiClick(); };
    RadioBno->OnClick = [this] { RadioBnoClick(); };
    Button1->OnClick = [this] { Button1Click(); };
}

// Each field by a name of its own, and the reason each of its marks gives when set.
void TFormOr::NameTheFields() {
    const auto part = [](TControl* Box, const char* Part) {
        Box->SetAccessibleName(Box->AccessibleName() + " " + Part);
    };
    part(EdN1, "name");
    part(EdCgn1, "surname");
    part(EdAdr, "city");
    part(EdCity, "province");
    part(EdCountry, "country");
    CheckBoxLic->SetAccessibleName(Label4->Text() + " " + CheckBoxLic->Text());
    CheckBoxPriv->SetAccessibleName(Label5->Text() + " " + CheckBoxPriv->Text());
    RadioGroup1->SetAccessibleDescription(ListItem(Label1->Text()));

    const std::string chooseProduct = "Choose a product - Scegliere un prodotto";
    for (TControl* field : std::initializer_list<TControl*>{
             RadioGroup1, RadioBOrvane, RadioBTavello, RadioBMirento, RadioBBrisale, RadioBNumariaIta,
             RadioBNumariaIng, RadioBNumariaFra, RadioBNumariaEsp, RadioBCorvenda}) {
        field->AddMark(*Label6, chooseProduct);
        field->AddMark(*Label1, chooseProduct);
    }
    EdN1->AddMark(*LabEdN1, "Required: name or company - Obbligatorio: nome o ente");
    EdN2->AddMark(*LabEdN2, Ansi("Required: street and number - Obbligatorio: via e numero"));
    EdAdr->AddMark(*LabAdr, Ansi("Required: city - Obbligatorio: città"));
    EdMail->AddMark(*LabMail2, "Missing or wrong e-mail address - Indirizzo e-mail mancante o errato");
    EdMail2->AddMark(*LabMail3, "Type the same e-mail address again - Riscrivere lo stesso indirizzo e-mail");
    for (TControl* box : {static_cast<TControl*>(RadioBsi), static_cast<TControl*>(RadioBno)})
        box->AddMark(*LabelWord,
                     Ansi("Say whether Microsoft Word is installed - Indicare se MS Word è installato"));
    CheckBoxLic->AddMark(*CheckBoxLic, "Accept the License - Accettare la licenza");
    CheckBoxPriv->AddMark(*CheckBoxPriv, "Authorize Privacy - Autorizzare la privacy");
    EdRis->AddMark(*Label13, "Answer the question - Risolvi l'operazione");
}

// The announcement of a refusal: not sent, the fields whose marks are set, the consents taken back,
// the message line.
std::string TFormOr::RefusalAnnouncement(bool ConsentsTakenBack) const {
    std::string text = NotSent;
    std::string fields;
    const auto add = [&fields](const std::string& Field) {
        fields += (fields.empty() ? " " : "; ") + ListItem(Field);
    };
    for (TControl* field : std::initializer_list<TControl*>{EdN1, EdN2, EdAdr, EdMail, EdMail2})
        if (field->Invalid()) add(field->AccessibleName());
    if (RadioGroup1->Invalid()) add(Label1->Text());
    if (RadioBsi->Invalid() && RadioBsi->Visible()) add(LabelWord->Text());
    for (TControl* field : std::initializer_list<TControl*>{CheckBoxLic, CheckBoxPriv})
        if (field->Invalid()) add(field->AccessibleName());
    if (EdRis->Invalid()) add(Label13->Text());
    if (!fields.empty()) text += std::string(" ") + Check + fields + ".";
    if (ConsentsTakenBack) text += std::string(" ") + ConsentsWithdrawn;
    if (!ListItem(LabMail->Text()).empty()) text += " " + ListItem(LabMail->Text());
    return text;
}

// The answer box tells the question it answers, and the question is said as it is drawn.
void TFormOr::ShowQuestion(const std::string& Question, bool Drawn) {
    EdOp->SetText(Question);
    EdRis->SetAccessibleName(ListItem(Label13->Text()) + " -> " + Question + " =");
    EdRis->SetAccessibleDescription(ListItem(Label15->Text()) + " -> " + Question + " =");
    if (Drawn) Announce(std::string(NewQuestion) + " " + Question + " =");
}

// ---- lifecycle

void TFormOr::FormCreate() {
    for (TEdit* edit : {EdN1, EdN2, EdAdr, EdMail, EdMail2}) edit->SetText("");
    CheckBoxLic->SetChecked(false);
    CheckBoxPriv->SetChecked(false);
    // No address has been checked yet; the flag is set later through ForVerMail, from the privacy
    // box or the request button.
    fApp.State.Fl_Chioc = false;
    Button1->SetEnabled(true);
}

void TFormOr::FormActivate() {
    // The window follows the outer frame: 497 + 35 = 532 wide and 633 + 55 = 688 high. Changing
    // the size of Bevel4 therefore changes the window as well.
    SetSize(Bevel4->Width() + 35, Bevel4->Height() + 55);
    ProcessMessages();
    // Tied to activation rather than creation, so a mail message does not outlast leaving the form
    // and coming back.
    LabMail->SetText("");
    EdN1->SetFocus();
}

void TFormOr::FormCloseQuery(bool& CanClose) {
    // The tick boxes may have changed since the flag was last set, so it is renewed before
    // Complete looks at the state.
    UpdateWordFlag();
    if (!Complete()) {
        // Yes keeps the form open for further entries; no ends the whole program, not just this
        // form.
        if (fApp.Ui.AskYesNo(this, NotSentQuestion, NotSentCaption())) {
            CanClose = false;
        } else {
            // Set before the call so that the form may close even if the end hook returns.
            CanClose = true;
            fApp.Seams.End.Halt(0);
        }
        return;
    }
    fApp.Ui.AskYesNo(this, CloseQuestion, CloseCaption());
    CanClose = true;
}

// ---- live checks

void TFormOr::EdN1Change() {
    // Label6, the general instruction, is marked by RefusalPath when no product is chosen. Several
    // of the change handlers clear it along with the mark of their own row.
    Unmark(*Label6);
    Unmark(*LabEdN1);
}

void TFormOr::EdN2Change() {
    Unmark(*Label6);
    Unmark(*LabEdN2);
}

void TFormOr::EdAdrChange() {
    Unmark(*Label6);
    Unmark(*LabAdr);
}

// The box is hidden, so this answers to changes made by code: a product click, or the suffix added
// on acceptance.
void TFormOr::EdProdQMXChange() { Unmark(*Label6); }

void TFormOr::EdMailChange() {
    Unmark(*Label6);
    Unmark(*LabMail2);
    // The message described the old text. Fl_Chioc is not reset here, so until the next check it
    // still holds the verdict on the earlier address.
    LabMail->SetText("");
}

void TFormOr::EdMail2Change() { Unmark(*LabMail3); }

void TFormOr::CheckBoxLicClick() {
    Unmark(*Label6);
    Unmark(*CheckBoxLic);
    if (EdProdQMX->Text().empty()) Mark(*Label1);
}

void TFormOr::RadioBsiClick() {
    // Only ticking clears the other box. Unticking leaves both empty, which UpdateWordFlag counts
    // as unanswered.
    if (RadioBsi->Checked()) RadioBno->SetChecked(false);
    ProcessMessages();
    Unmark(*LabelWord);
}

void TFormOr::RadioBnoClick() {
    if (RadioBno->Checked()) RadioBsi->SetChecked(false);
    ProcessMessages();
    Unmark(*LabelWord);
}

void TFormOr::ProductClick(std::size_t Index) {
    // Replaces the whole text, so a suffix added to an earlier code does not survive. The at calls
    // throw on an index outside the table instead of reading past it.
    EdProdQMX->SetText(Products.at(Index).Code);
    Unmark(*Label6);
    Unmark(*Label1);
    // The authorization has to be ticked again after a change of product; that click runs
    // CheckBoxPrivClick with the product code now filled in.
    CheckBoxPriv->SetChecked(false);
    // Hiding the question leaves its ticks as they were. The code that uses them asks
    // WordProductSelected first, so an old tick has no effect for a product without the question.
    SetWordQuestionVisible(Products.at(Index).AsksWord);
}

void TFormOr::SetWordQuestionVisible(bool Visible) {
    for (TControl* control : std::initializer_list<TControl*>{LabelWord, Bevel5, RadioBsi, RadioBno})
        control->SetVisible(Visible);
}

bool TFormOr::WordProductSelected() const {
    // Looks at the buttons and not at EdProdQMX, whose text gains a suffix on acceptance and would
    // then no longer equal the product code.
    for (std::size_t i = 0; i < Products.size(); ++i)
        if (Products[i].AsksWord && ProductButtons[i]->Checked()) return true;
    return false;
}

// ---- the arithmetic challenge

void TFormOr::CheckBoxPrivClick() {
    TRequestState& state = fApp.State;
    LabMail->SetText("");
    EdRis->SetText("");
    Unmark(*Label6);
    Unmark(*CheckBoxPriv);
    fApp.ForVerMail->BitBVerMailClick();
    if (!state.Fl_Chioc || !state.Fl_Risp || state.Fl_UpperT) Mark(*LabMail2);
    fApp.ForVerMail->BitBVerMailClick();
    if (EdMail2->Text() != EdMail->Text()) {
        EdMail2->SetText("");
        Mark(*LabMail3);
        CheckBoxPriv->SetChecked(false);
    }
    if (EdMail2->Text() == EdMail->Text() && !state.Fl_UpperT) {
        Unmark(*LabMail2);
        Unmark(*LabMail3);
    }
    ControlMail(EdMail->Text(), state);
    if (EdProdQMX->Text().empty()) Mark(*Label1);
    const bool ready = !EdN1->Text().empty() && !EdN2->Text().empty() && !EdAdr->Text().empty() &&
                       !EdMail->Text().empty() && !EdMail2->Text().empty() &&
                       EdMail2->Text() == EdMail->Text() && !EdProdQMX->Text().empty() &&
                       CheckBoxLic->Checked();
    if (ready) DrawAQuestion();
    if (state.intClc >= 1 && state.intClc <= 30) ShowQuestion(QuestionAt(state.intClc).Text, ready);
    EdRis->SetFocus();
    ProcessMessages();
}

void TFormOr::DrawAQuestion() {
    // Zero lies outside 1 to 30 and so means no question. If the draw throws, the previous
    // question can no longer be answered.
    fApp.State.intClc = 0;
    fApp.State.intClc = DrawQuestion(fApp.State.RandSeed, fApp.Seams.Clock.LongTimeText());
}

void TFormOr::EdRisChange() {
    TRequestState& state = fApp.State;
    if (EdRis->Text().empty()) {
        state.Fl_Risp = false;
    } else {
        Unmark(*Label13);
        ProcessMessages();
        if (state.intClc >= 1 && state.intClc <= 30)
            state.Fl_Risp = IsRightAnswer(state.intClc, EdRis->Text());
    }
    ProcessMessages();
}

// ---- machine identification

std::string TFormOr::GetLocalIP() {
    std::string address = fApp.Seams.Machine.LocalIPv4();
    // An empty result is returned but not stored, so the state keeps an address found earlier.
    if (!address.empty()) fApp.State.LocalIp = address;
    return address;
}

std::string TFormOr::GetHardDiskSerial(char /*DriveLetter: the system volume is the root here*/) {
    const TVolumeInfo volume = fApp.Seams.Machine.SystemVolume();
    // The label is converted because the form works in Windows-1252. AcceptancePath takes the
    // serial back out of this text with VolumeSerialOf, so the two helpers must agree on its
    // layout.
    fApp.State.DtH = VolumeDescription(Cp1252FromUtf8(volume.Label), volume.Serial);
    return fApp.State.DtH;
}

void TFormOr::ReadHardwareProfile() {
    EdAllDtHs->SetText(HwProfileIdOf(fApp.Seams.Machine.HardwareProfileGuid()));
}

// ---- the submission

void TFormOr::UpdateWordFlag() {
    // The flag is true when an answer is missing, not when Word is installed. A product that asks,
    // with neither box ticked, gives true and marks the question; either tick gives false.
    if (!WordProductSelected()) {
        // No product asks the question: nothing can be missing for it.
        fApp.State.Fl_Word = false;
        return;
    }
    const bool answered = RadioBsi->Checked() || RadioBno->Checked();
    if (answered)
        Unmark(*LabelWord);
    else
        Mark(*LabelWord);
    fApp.State.Fl_Word = !answered;
}

TRequestEntries TFormOr::Entries() const {
    // A fresh copy for each caller. AcceptancePath depends on that, since it changes EdAllDtHs and
    // EdProdQMX after the completeness test and before composing the lines.
    TRequestEntries entries;
    entries.EdN1 = EdN1->Text();
    entries.EdCgn1 = EdCgn1->Text();
    entries.EdN2 = EdN2->Text();
    entries.EdAdr = EdAdr->Text();
    entries.EdCity = EdCity->Text();
    entries.EdCountry = EdCountry->Text();
    entries.EdMail = EdMail->Text();
    entries.EdProdQMX = EdProdQMX->Text();
    entries.EdAllDtHs = EdAllDtHs->Text();
    entries.EdMail2 = EdMail2->Text();
    entries.CheckBoxLic = CheckBoxLic->Checked();
    entries.CheckBoxPriv = CheckBoxPriv->Checked();
    return entries;
}

bool TFormOr::Complete() const {
    const auto boxes = SentBoxes();
    const bool sendable =
        std::none_of(boxes.begin(), boxes.end(), [](const TEdit* e) { return e->ForeignCharacter(); });
    return sendable && RequestComplete(fApp.State, Entries());
}

std::array<TEdit*, 8> TFormOr::SentBoxes() const {
    return {EdN1, EdCgn1, EdN2, EdAdr, EdCity, EdCountry, EdMail, EdMail2};
}

void TFormOr::ShowForeignCharacters() {
    const TEdit* first = nullptr;
    std::vector<TLabel*> marks;
    for (const TEdit* edit : SentBoxes()) {
        if (!edit->ForeignCharacter()) continue;
        if (!first) first = edit;
        if (TLabel* label = edit->LabelledBy()) marks.push_back(label);
    }
    for (TLabel* label : fForeignMarks)
        if (std::find(marks.begin(), marks.end(), label) == marks.end()) Unmark(*label);
    for (TLabel* label : marks) Mark(*label);
    fForeignMarks = marks;
    if (first) {
        fForeignMessage = ForeignCharacterMessage(first->ForeignCharacter());
        LabMail->SetTextUtf8(fForeignMessage);
    } else if (!fForeignMessage.empty()) {
        if (LabMail->TextUtf8() == fForeignMessage) LabMail->SetText("");
        fForeignMessage.clear();
    }
}

void TFormOr::Button1Click() {
    LabMail->SetText("");
    // A differing second address is emptied, so the request fails and RefusalPath marks that row
    // for rewriting.
    if (EdMail2->Text() != EdMail->Text()) EdMail2->SetText("");
    // Disabled before any messages are processed; otherwise a second click could start another
    // submission inside this one. RefusalPath enables it again.
    Button1->SetEnabled(false);
    ProcessMessages();
    fApp.FormFTP->ftpAllDtHs->Clear();
    fApp.FormFTP->MemAllDtT->Clear();
    GetLocalIP();
    ProcessMessages();
    // The address may have been edited since the privacy box was ticked, so the mail checks run
    // again on the present text, and the Word flag is renewed, before Complete reads the state.
    ControlMail(EdMail->Text(), fApp.State);
    fApp.ForVerMail->BitBVerMailClick();
    UpdateWordFlag();
    if (Complete())
        AcceptancePath();
    else
        RefusalPath();
}

void TFormOr::RefusalPath() {
    TRequestState& state = fApp.State;
    Button1->SetEnabled(true);
    if (state.Fl_UpperT) {
        Mark(*LabMail2);
        Mark(*LabMail3);
        LabMail->SetText("Use lowercase!");
    }
    bool consentsTakenBack = false;
    if (!state.Fl_Chioc || !state.Fl_Risp || state.Fl_UpperT) {
        consentsTakenBack = CheckBoxLic->Checked() || CheckBoxPriv->Checked();
        Mark(*LabMail2);
        CheckBoxLic->SetChecked(false);
        CheckBoxPriv->SetChecked(false);
        Mark(*CheckBoxLic);
        Mark(*CheckBoxPriv);
        EdRis->SetText("");
        Mark(*Label13);
        state.Fl_Risp = false;
    }
    if (!state.Fl_Chioc) Mark(*LabMail2);
    if (EdN1->Text().empty()) Mark(*LabEdN1);
    if (EdN2->Text().empty()) Mark(*LabEdN2);
    if (EdAdr->Text().empty()) Mark(*LabAdr);
    if (EdMail->Text().empty()) Mark(*LabMail2);
    if (EdMail2->Text().empty()) Mark(*LabMail3);
    if (EdMail2->Text() != EdMail->Text()) Mark(*LabMail3);
    if (EdProdQMX->Text().empty()) Mark(*Label6);
    if (WordProductSelected() && !RadioBsi->Checked() && !RadioBno->Checked()) Mark(*LabelWord);
    if (!CheckBoxLic->Checked()) Mark(*CheckBoxLic);
    if (!CheckBoxPriv->Checked()) Mark(*CheckBoxPriv);
    ShowForeignCharacters();
    Announce(RefusalAnnouncement(consentsTakenBack));
}

void TFormOr::AcceptancePath() {
    TRequestState& state = fApp.State;
    TFormFTP& ftp = *fApp.FormFTP;
    TMainFrm& workbench = *fApp.MainFrm;

    GetHardDiskSerial('c');
    state.DtHDs = VolumeSerialOf(state.DtH);
    ReadHardwareProfile();
    state.VarData = RequestDateTime(fApp.Seams.Clock.DateTimeText());
    ftp.ftpAllDtHs->Clear();
    ProcessMessages();

    if (WordProductSelected()) {
        if (RadioBsi->Checked())
            EdProdQMX->SetText(EdProdQMX->Text() + "_SI_Word");
        else if (RadioBno->Checked())
            EdProdQMX->SetText(EdProdQMX->Text() + "_NO_Word");
    }

    for (const std::string& line : ComposeRequestLines(state, Entries())) ftp.ftpAllDtHs->AddLine(line);
    ProcessMessages();

    workbench.CStrings->SetText(ftp.ftpAllDtHs->Text());
    ProcessMessages();

    state.SetPassphrasePieces(fApp.Settings.Passphrase);
    workbench.CPassphraseBox->SetText(state.JoinedPassphrase());
    ProcessMessages();
    state.ClearPassphrasePieces();

    workbench.Show();
    ProcessMessages();
    workbench.CEncryptStrBtnClick();
    ProcessMessages();

    // A secret box: the layer wipes the text it held, the back end keeps no undo history of it.
    workbench.CPassphraseBox->Clear();
    ProcessMessages();
    ftp.MemAllDtT->Clear();
    ProcessMessages();

    SaveDialog1FileName = RequestFileName;
    WriteRequestFile(SaveDialog1FileName, qmx::workbench::RequestFileText(workbench.CStrings->Lines()));
    ProcessMessages();

    ftp.ftpAllDtHs->Clear();
    ftp.MemAllDtT->Clear();
    workbench.CStrings->Clear();
    ProcessMessages();
    workbench.Hide();

    fApp.Ui.ShowMessageUtf8(this, InstructionMessageUtf8(fApp.Settings.OrderMail, fApp.Settings.TechMail,
                                                         FullFileNameUtf8(RequestFileName)));

    ProcessMessages();
    ftp.MemAllDtT->SetText(InstructionsFileText(fApp.Settings.OrderMail, fApp.Settings.TechMail));
    ProcessMessages();

    SaveDialog1FileName = InstructionsFileName;
    WriteRequestFile(SaveDialog1FileName, ftp.MemAllDtT->Text());
    ProcessMessages();

    fApp.Seams.Clock.Sleep(1000);
    ProcessMessages();

    ftp.Close();
    ProcessMessages();
    workbench.Close();
    ProcessMessages();
    Close();
}
