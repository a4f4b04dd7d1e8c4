// The submission: the request file read back with the engines, the instructions file byte for byte,
// and the refusal paths with the marks they leave.
#include <algorithm>
#include <functional>

#include "base/cp1252.h"
#include "engines/base64.h"
#include "engines/blowfish.h"
#include "fixture.h"
#include "request/request_text.h"
#include "request/school_messages.h"

using namespace forms;
using namespace qmx;
using namespace qmx::request;

namespace {

using Submission = FormsTest;

// Splits at CR LF and drops the separators: for "a\r\nb\r\n" start moves from 0 to 3 to 6, the
// size, and the result is a and b. A last line without CR LF is not returned and fails the
// expectation. Empty text gives no lines.
std::vector<std::string> CrLfLines(const std::string& Text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = Text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(Text.substr(start, at - start));
    EXPECT_EQ(start, Text.size()) << "every line ends with CR LF";
    return lines;
}

// Reads a request file as the maker does: one Blowfish stream keyed from the passphrase, the CFB
// register running on from line to line.
std::vector<std::string> ReadRequestFile(const std::string& Bytes, const std::string& Passphrase) {
    // One cipher object, keyed once before the loop. Keying it again for each line would restart
    // the register, and the lines after the first would no longer decrypt.
    TDCP_blowfish cipher;
    cipher.InitStr(Passphrase);
    std::vector<std::string> plain;
    for (const std::string& line : CrLfLines(Bytes)) {
        std::string data = B64Decode(line);
        // Decrypts in place: CFB keeps the length, so the decoded string serves as input and
        // output.
        cipher.DecryptCFB(data.data(), data.data(), int32_t(data.size()));
        plain.push_back(data);
    }
    return plain;
}

TEST_F(Submission, CompleteRequestIsEncryptedAndTheInstructionsWritten) {
    // Files left from an earlier run are replaced without a question.
    std::ofstream(Scratch() / "DatiKVZxQMX.txt") << "old";
    std::ofstream(Scratch() / "xReadme.txt") << "old";

    FillFields();
    f->EdCgn1->SetText(Cp1252FromUtf8("Plesso Città"));
    f->RadioBTavello->SetChecked(true);  // a word-processor product (its button is disabled on screen)
    qmxtest::Click(*f->RadioBsi);
    Consent(f->RadioBTavello);
    AnswerRight();
    dialogs.Answers = {true};  // "Chiudere?"
    f->Show();
    qmxtest::Click(*f->Button1);

    ASSERT_TRUE(dialogs.Errors.empty()) << dialogs.Errors[0];
    const std::vector<std::string> expected{
        " %0& ORDINE GRATUITO PER SCUOLE:",
        " %1& 14/12/2026-09.30.15",
        " %2& 192.168.1.20",
        " %3& Istituto Comprensivo - Plesso Citt\xE0",
        " %4& Via Roma 1",
        " %5& Torino TO Italia",
        " %6& scuola@istituto.example",
        " %7& ORVANE-TAVELLO_SI_Word",
        " %8& 0000ABCD",
        " %9& 3f2a1b4c-0d5e-4f60-8a7b-9c0d1e2f3a4b",
    };
    EXPECT_EQ(ReadRequestFile(ReadBytes("DatiKVZxQMX.txt"), DemoPassphrase), expected);

    const std::string expectedReadme =
        std::string(49, ' ') + "by \"QMX SOFTWARE\"\r\n" + std::string(56, ' ') + "*   *   * \r\n" +
        std::string(22, ' ') +
        "ATTENZIONE, PER COMPLETARE LA VS. RICHIESTA\r\n"
        "    E' NECESSARIO INVIARE IL FILE \"DatiKVZxQMX.txt\" IN ALLEGATO ALLA VOSTRA MAIL A:\r\n" +
        std::string(43, ' ') + "ordini@qmx.example\r\n" +
        "    Il file denominato \"DatiKVZxQMX.txt\" \xE8 stato creato automaticamente sul Vostro PC,\r\n"
        " lo potete trovare nella stessa directory in cui avete compilato la form \"QMXReg_Ord2.exe\".\r\n"
        "(Es: se avete compilato \"QMXReg_Ord2.exe\" in C:/ il file \"DatiKVZxQMX.txt\" si trover\xE0 in "
        "C:/)\r\n"
        "   (Es: se avete compilato \"QMXReg_Ord2.exe\" sul desktop, il file comparir\xE0 sul desktop).\r\n" +
        std::string(56, ' ') + "*   *   * \r\n" + std::string(23, ' ') +
        "Invieremo, entro un giorno lavorativo, una mail con i dati\r\n" + std::string(28, ' ') +
        "per il download del prodotto software richiesto\r\n" + std::string(56, ' ') + "*   *   * \r\n" +
        std::string(46, ' ') + "Per informazioni tecniche: \r\n" + std::string(47, ' ') + "info@qmx.example";
    EXPECT_EQ(ReadBytes("xReadme.txt"), expectedReadme);

    ASSERT_EQ(dialogs.Messages.size(), 1u);
    // The box ends with the file's full path: the working folder, here not the program's.
    const std::string written =
        Cp1252FromUtf8((std::filesystem::current_path() / "DatiKVZxQMX.txt").string());
    EXPECT_EQ(dialogs.Messages[0], InstructionMessage("ordini@qmx.example", "info@qmx.example", written));
    EXPECT_TRUE(dialogs.Messages[0].ends_with("\r\n" + written)) << dialogs.Messages[0];
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    EXPECT_EQ(dialogs.Questions[0].Text, std::string("Chiudere?"));
    EXPECT_EQ(dialogs.Questions[0].Caption, std::string(19, ' ') + std::string("QMX SOFTWARE"));
    EXPECT_EQ(clock.Sleeps, std::vector<int>{1000});

    // Every form closed, the passphrase gone from the state and the workbench, the buffers emptied.
    EXPECT_FALSE(f->Showing());
    EXPECT_FALSE(forms->MainFrm->Showing());
    EXPECT_FALSE(f->Button1->Enabled());
    EXPECT_TRUE(end.Halts.empty());
    EXPECT_EQ(state().JoinedPassphrase(), "");
    EXPECT_EQ(forms->MainFrm->CPassphraseBox->Text(), std::string());
    EXPECT_EQ(forms->MainFrm->CStrings->Text(), std::string());
    EXPECT_EQ(forms->FormFTP->ftpAllDtHs->Text(), std::string());
}

TEST_F(Submission, FailedRequestFileStopsTheSubmission) {
    std::filesystem::create_directory(Scratch() / "DatiKVZxQMX.txt");  // cannot be created as a file
    FillFields();
    Consent(f->RadioBNumariaFra);
    AnswerRight();
    f->Show();
    qmxtest::Click(*f->Button1);
    ASSERT_EQ(dialogs.Errors.size(), 1u);
    // What to do, in Italian and English; then the file named with its folder, since the school has to
    // know where the program tried to write.
    const std::string full = (std::filesystem::current_path() / "DatiKVZxQMX.txt").string();
    const std::string detail = "Cannot create file \"" + full + "\": Is a directory";
    EXPECT_EQ(dialogs.Errors[0], Cp1252FromUtf8(FileNotWrittenMessage(detail)));
    EXPECT_TRUE(dialogs.Errors[0].starts_with("Il programma non riesce a salvare")) << dialogs.Errors[0];
    EXPECT_TRUE(dialogs.Errors[0].ends_with("Details:\r\n" + detail)) << dialogs.Errors[0];
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_FALSE(Exists("xReadme.txt"));
    EXPECT_FALSE(f->Button1->Enabled());
    EXPECT_TRUE(forms->MainFrm->Showing());
    EXPECT_TRUE(f->Showing());
    dialogs.Answers = {true};
    forms->MainFrm->Hide();
}

TEST_F(Submission, WrongAnswerWithdrawsLicenceAndConsent) {
    FillFields();
    Consent(f->RadioBNumariaIta);
    // Kept to check further down that a wrong answer does not bring a new question.
    const std::string question = f->EdOp->Text();
    // Counts as wrong only as long as no question has 999 for its result.
    f->EdRis->SetText(std::string("999"));
    qmxtest::Click(*f->Button1);

    EXPECT_FALSE(f->CheckBoxLic->Checked());
    EXPECT_FALSE(f->CheckBoxPriv->Checked());
    EXPECT_TRUE(IsMarked(*f->CheckBoxLic));
    EXPECT_TRUE(IsMarked(*f->CheckBoxPriv));
    EXPECT_TRUE(IsMarked(*f->Label13));
    EXPECT_EQ(f->EdRis->Text(), std::string());
    EXPECT_FALSE(state().Fl_Risp);
    EXPECT_EQ(f->EdOp->Text(), question);
    // The address was fine, so its label must not be marked along with the others.
    EXPECT_FALSE(IsMarked(*f->LabMail2));
    EXPECT_TRUE(f->Button1->Enabled());
    EXPECT_FALSE(Exists("DatiKVZxQMX.txt"));
    EXPECT_FALSE(Exists("xReadme.txt"));
}

TEST_F(Submission, RefusalsLeaveTheirMarks) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<std::vector<ui::TControl*>()> marked, unmarked;
        const char* message;
    };
    const Case cases[] = {
        {"address repeated in other letter case after the consent",
         [&] {
             FillFields();
             Consent(f->RadioBNumariaIta);
             AnswerRight();
             f->EdMail2->SetText(std::string("Scuola@istituto.example"));
         },
         [&] { return std::vector<ui::TControl*>{f->LabMail3}; },
         [&] {
             return std::vector<ui::TControl*>{f->CheckBoxLic, f->CheckBoxPriv, f->LabMail2, f->Label13};
         },
         ""},
        {"required fields missing", [&] { qmxtest::Click(*f->CheckBoxLic); },
         [&] {
             return std::vector<ui::TControl*>{f->LabEdN1,     f->LabEdN2,      f->LabAdr,
                                               f->LabMail2,    f->LabMail3,     f->Label6,
                                               f->CheckBoxLic, f->CheckBoxPriv, f->Label13};
         },
         [&] { return std::vector<ui::TControl*>{f->LabelWord}; }, "Data to small!"},
        {"word-processor question unanswered",
         [&] {
             FillFields();
             f->RadioBTavello->SetChecked(true);
             Consent(f->RadioBTavello);
             AnswerRight();
         },
         [&] { return std::vector<ui::TControl*>{f->LabelWord}; },
         [&] {
             return std::vector<ui::TControl*>{f->CheckBoxLic, f->CheckBoxPriv, f->LabMail2, f->Label6};
         },
         ""},
        {"address the validator refuses",
         [&] {
             FillFields(std::string("ab@cd"));
             Consent(f->RadioBNumariaIta);
             AnswerRight();
         },
         [&] {
             return std::vector<ui::TControl*>{f->CheckBoxLic, f->CheckBoxPriv, f->Label13};
         },
         [&] {
             return std::vector<ui::TControl*>{f->LabMail3, f->Label6};
         },
         "Missing domain portion (.com,.net,etc)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormsTest::TearDown();
        FormsTest::SetUp();
        c.prepare();
        qmxtest::Click(*f->Button1);
        for (ui::TControl* w : c.marked()) EXPECT_TRUE(IsMarked(*w)) << w->Name();
        for (ui::TControl* w : c.unmarked()) EXPECT_FALSE(IsMarked(*w)) << w->Name();
        EXPECT_EQ(f->LabMail->Text(), std::string(c.message));
        EXPECT_TRUE(f->Button1->Enabled());
        EXPECT_FALSE(Exists("DatiKVZxQMX.txt"));
        EXPECT_TRUE(dialogs.Messages.empty());
        if (&c == &cases[0]) {
            EXPECT_EQ(f->EdMail2->Text(), std::string()) << "the repeat box is emptied";
        }
    }
}

TEST_F(Submission, WordFlagIsDroppedWhenTheProductNoLongerAsks) {
    FillFields();
    f->RadioBTavello->SetChecked(true);
    Consent(f->RadioBTavello);
    AnswerRight();
    // Refused, because the word-processor question is unanswered; the refusal leaves Fl_Word set,
    // which the rest of the test starts from.
    qmxtest::Click(*f->Button1);
    ASSERT_TRUE(state().Fl_Word);
    ASSERT_FALSE(Exists("DatiKVZxQMX.txt"));

    // Another product, outside the word-processor group; it withdraws the consent, so consent again.
    qmxtest::Click(*f->RadioBNumariaEsp);
    // The change of product takes back the privacy consent but not the licence, so only the
    // privacy box is clicked again. A click on the licence box would clear it.
    ASSERT_TRUE(f->CheckBoxLic->Checked());
    qmxtest::Click(*f->CheckBoxPriv);
    AnswerRight();
    dialogs.Answers = {false};  // "Chiudere?": either answer closes
    qmxtest::Click(*f->Button1);
    // Had the flag stayed set, the new product would be refused for a question it does not ask.
    EXPECT_FALSE(state().Fl_Word);
    EXPECT_TRUE(Exists("DatiKVZxQMX.txt"));
    EXPECT_TRUE(end.Halts.empty());
}

// ---- text from end to end: these run again under Wine with the Polish and the Greek code page.

using CodePage = FormsTest;

// What the native controls show is the Unicode of the program's texts, whatever the system's code page.
TEST_F(CodePage, TheFormsTextsReadBackAsTheirUnicode) {
    f->Show();
    int compared = 0;
    std::function<void(const ui::TControl&)> compare = [&](const ui::TControl& Control) {
        if (Control.Is<ui::TForm>() || Control.Is<ui::TLabel>() || Control.Is<ui::TEdit>() ||
            Control.Is<ui::TButton>() || Control.Is<ui::TBitBtn>() || Control.Is<ui::TCheckBox>() ||
            Control.Is<ui::TRadioButton>() || Control.Is<ui::TGroupBox>()) {
            EXPECT_EQ(qmxtest::NativeText(Control), Control.TextUtf8()) << Control.Name();
            ++compared;
        }
        if (const auto* container = dynamic_cast<const ui::TWinControl*>(&Control))
            for (const auto& child : container->Controls()) compare(*child);
    };
    compare(*f);
    EXPECT_GT(compared, 40);
    EXPECT_EQ(
        qmxtest::NativeText(*f->Label6),
        "Compilare questa form sul PC di destinazione, dove verr\xC3\xA0 installato il software richiesto");
    EXPECT_NE(qmxtest::NativeText(*f->Label2).find("\xC3\xA8 indispensabile"), std::string::npos);
    EXPECT_NE(qmxtest::NativeText(*f->Label12).find("difficolt\xC3\xA0"), std::string::npos);
}

TEST_F(CodePage, ALetterTheCodePageCannotHoldIsMarkedAndNotSentAndOneItHoldsIsSent) {
    FillFields();
    f->EdAdr->SetText("");
    qmxtest::Paste(*f->EdAdr,
                   "\xC5\x81\xC3\xB3"
                   "d\xC5\xBA");  // Łódź
    EXPECT_EQ(qmxtest::NativeText(*f->EdAdr),
              "\xC5\x81\xC3\xB3"
              "d\xC5\xBA")
        << "shown as typed";
    EXPECT_TRUE(IsMarked(*f->LabAdr));
    const std::string named = f->LabMail->TextUtf8();
    EXPECT_NE(named.find("Carattere non ammesso"), std::string::npos) << named;
    EXPECT_NE(named.find("Character not allowed: \"\xC5\x81\" (U+0141)"), std::string::npos) << named;
    EXPECT_EQ(qmxtest::NativeText(*f->LabMail), named);

    f->RadioBTavello->SetChecked(true);
    qmxtest::Click(*f->RadioBsi);
    Consent(f->RadioBTavello);
    AnswerRight();
    f->Show();
    qmxtest::Click(*f->Button1);
    EXPECT_FALSE(Exists("DatiKVZxQMX.txt")) << "nothing is sent";
    EXPECT_TRUE(IsMarked(*f->LabAdr));
    EXPECT_NE(f->LabMail->TextUtf8().find("U+0141"), std::string::npos) << f->LabMail->TextUtf8();
    EXPECT_TRUE(dialogs.Messages.empty()) << "no instructions shown";

    // Put right, the mark and the message go, and the request goes with the letter as typed.
    f->EdAdr->SetText("");
    EXPECT_FALSE(IsMarked(*f->LabAdr));
    EXPECT_EQ(f->LabMail->Text(), "");
    qmxtest::Paste(*f->EdAdr, "Citt\xC3\xA0");
    EXPECT_FALSE(IsMarked(*f->LabAdr));
    dialogs.Answers = {true};  // "Chiudere?"
    qmxtest::Click(*f->Button1);
    ASSERT_TRUE(Exists("DatiKVZxQMX.txt")) << f->LabMail->TextUtf8();
    const auto lines = ReadRequestFile(ReadBytes("DatiKVZxQMX.txt"), DemoPassphrase);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[5], " %5& Citt\xE0 TO Italia");
}

// The request's date and time in the system's regional settings, or in the fixed form where those
// settings write what the code page cannot hold (the Greek "π.μ."): never a "?".
TEST_F(CodePage, TheClockWritesOnlyWhatTheCodePageHolds) {
    const auto clock = qmxtest::MakeClock();
    for (const std::string& text : {clock->DateTimeText(), clock->LongTimeText()}) {
        EXPECT_EQ(text.find('?'), std::string::npos) << text;
        EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80;
        })) << text;
        EXPECT_GE(text.size(), 8u) << text;
    }
}

// A pasted line break would add a line to the request: an edit holds one line without controls.
TEST_F(CodePage, PastedLineBreaksTabsAndEscapesLeaveOneLineAndTheRequestTenLines) {
    FillFields();
    f->EdN1->SetText("");
    f->EdN2->SetText("");
    qmxtest::Paste(*f->EdN1, "Istituto\nComprensivo");
    qmxtest::Paste(*f->EdN2, "Via Roma 1\r\nScala B\tint.\x1b[2K 3");
    EXPECT_EQ(f->EdN1->Text(), "Istituto Comprensivo");
    EXPECT_EQ(f->EdN2->Text(), "Via Roma 1 Scala Bint.[2K 3");
    EXPECT_EQ(qmxtest::NativeText(*f->EdN1), "Istituto Comprensivo");
    EXPECT_EQ(qmxtest::NativeText(*f->EdN2), "Via Roma 1 Scala Bint.[2K 3");

    f->RadioBTavello->SetChecked(true);
    qmxtest::Click(*f->RadioBsi);
    Consent(f->RadioBTavello);
    AnswerRight();
    dialogs.Answers = {true};  // "Chiudere?"
    f->Show();
    qmxtest::Click(*f->Button1);
    ASSERT_TRUE(Exists("DatiKVZxQMX.txt"));
    const auto lines = ReadRequestFile(ReadBytes("DatiKVZxQMX.txt"), DemoPassphrase);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[3], " %3& Istituto Comprensivo - Plesso Nord");
    EXPECT_EQ(lines[4], " %4& Via Roma 1 Scala Bint.[2K 3");
}

}  // namespace
