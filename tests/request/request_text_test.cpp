#include <gtest/gtest.h>

#include "base/cp1252.h"
#include "request/mail_check.h"
#include "request/request_text.h"

using namespace qmx::request;
using qmx::Cp1252FromUtf8;
using qmx::Utf8FromCp1252;

namespace {

TEST(RequestLines, TagsAndFieldsAsTypedWithEmptyOptionalBoxes) {
    TRequestState state;
    state.VarData = "14/12/2026-09.30.15";
    state.LocalIp = "192.168.1.20";
    state.DtHDs = "0000ABCD";
    TRequestEntries fields;
    fields.EdN1 = " Scuola Media ";
    fields.EdN2 = "Via Roma 1";
    fields.EdAdr = "Torino";
    fields.EdMail = "ab@cd.qqq";
    fields.EdProdQMX = "ORVANE-TAVELLO_SI_Word";
    fields.EdAllDtHs = "0123abcd-0000-1111-2222-333344445555";
    const std::vector<std::string> expected{
        " %0& ORDINE GRATUITO PER SCUOLE:",
        " %1& 14/12/2026-09.30.15",
        " %2& 192.168.1.20",
        " %3&  Scuola Media  - ",
        " %4& Via Roma 1",
        " %5& Torino  ",
        " %6& ab@cd.qqq",
        " %7& ORVANE-TAVELLO_SI_Word",
        " %8& 0000ABCD",
        " %9& 0123abcd-0000-1111-2222-333344445555",
    };
    // Fields go in with the blanks typed around them, so " Scuola Media " leaves two blanks after
    // its tag and two before the dash. That dash, and the two blanks after the city, stay even
    // though the optional boxes are empty.
    EXPECT_EQ(ComposeRequestLines(state, fields), expected);

    // Missing machine data leave their tags alone.
    TRequestState bare;
    // An empty value does not drop its line, so index n still finds tag %n.
    const auto lines = ComposeRequestLines(bare, TRequestEntries{});
    EXPECT_EQ(lines[2], " %2& ");
    EXPECT_EQ(lines[9], " %9& ");
}

TEST(MachineTexts, VolumeDescriptionAndSerial) {
    // The serial is padded to eight uppercase hex digits, so 0xABCD becomes 0000ABCD. An empty
    // label keeps the blanks around it, which leaves two before VolSer.
    EXPECT_EQ(VolumeDescription("SYSTEM", 0xABCD), "Label = SYSTEM VolSer = 0000ABCD");
    EXPECT_EQ(VolumeDescription("", 0xDEADBEEF), "Label =  VolSer = DEADBEEF");
    EXPECT_EQ(VolumeDescription("My Disk", 0), "Label = My Disk VolSer = 00000000");

    const struct {
        const char* description;
        const char* serial;
    } cases[] = {
        {"Label = SYSTEM VolSer = 0000ABCD", "0000ABCD"},
        {"Label = x VolSer = y VolSer = 0000ABCD", "y VolSer = 0000ABCD"},  // the first occurrence wins
        {"Label = nothing here", ""},
        {"", ""},
    };
    // The serial is all the text after the first " VolSer = ", with no test that it is
    // hexadecimal; without that marker the result is empty.
    for (const auto& c : cases) EXPECT_EQ(VolumeSerialOf(c.description), c.serial) << c.description;
}

TEST(MachineTexts, ProfileIdIsTheGuidWithoutBraces) {
    EXPECT_EQ(HwProfileIdOf("{0123abcd-0000-1111-2222-333344445555}"),
              "0123abcd-0000-1111-2222-333344445555");
    EXPECT_EQ(HwProfileIdOf(""), "");
}

// The dash replaces the eleventh character, so the length does not change: in "14/12/2026
// 09.30.15" it takes the place of the blank after the ten characters of the date. "1/2/26 9:3" has
// just ten characters and therefore keeps its blank.
TEST(MachineTexts, DateTimeGetsADashAtItsEleventhCharacter) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"14/12/2026 09.30.15", "14/12/2026-09.30.15"},
        {"14/12/2026 ", "14/12/2026-"},
        {"14/12/2026", "14/12/2026"},  // midnight: the date alone, shorter than 11
        {"1/2/26 9:3", "1/2/26 9:3"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RequestDateTime(c.in), c.out) << c.in;
}

TEST(Instructions, MessageHasSixteenLinesWithTheirBlanksThenThePathOfTheRequestFile) {
    const std::string b48(48, ' '), b56(56, ' '), b24(24, ' '), b43(43, ' '), b11(11, ' '), b44(44, ' '),
        b45(45, ' '), b28(28, ' ');
    const std::string expected =
        b48 + "by \"QMX SOFTWARE\"\r\n" + b56 + "*   *   * \r\n" + b24 +
        "ATTENZIONE, PER COMPLETARE LA VS. RICHIESTA\r\n" +
        "    E' NECESSARIO INVIARE IL FILE \"DatiKVZxQMX.txt\" IN ALLEGATO ALLA VOSTRA MAIL A:\r\n" + b43 +
        "order@x.example\r\n" +
        "    Il file denominato \"DatiKVZxQMX.txt\" \xE8 stato creato automaticamente sul Vostro PC,\r\n" +
        " lo potete trovare nella stessa directory in cui avete compilato la form \"QMXReg_Ord2.exe\".\r\n" +
        "(Es: se avete compilato \"QMXReg_Ord2.exe\" in C:/ il file \"DatiKVZxQMX.txt\" si trover\xE0 in "
        "C:/)\r\n" +
        "   (Es: se avete compilato \"QMXReg_Ord2.exe\" sul desktop, il file comparir\xE0 sul desktop).\r\n" +
        b56 + "*   *   * \r\n" +
        "    Dopo il ricevimento del file \"DatiKVZxQMX.txt\", invieremo, entro un giorno lavorativo,\r\n" +
        b11 + "una mail con i dati per il download del prodotto software richiesto\r\n" + b56 +
        "*   *   * \r\n" + b44 + "Per informazioni tecniche: \r\n" + b45 + "tech@x.example\r\n" + b28 +
        "PRESS OK TO FINISH - PREMI OK PER COMPLETARE\r\n" + "C:\\Scuola dell\x92Infanzia\\DatiKVZxQMX.txt";
    EXPECT_EQ(InstructionMessage("order@x.example", "tech@x.example",
                                 "C:\\Scuola dell\x92Infanzia\\DatiKVZxQMX.txt"),
              expected);
}

// The box's UTF-8 form: the same lines, and a path the code page cannot hold as the file system names it.
TEST(InstructionMessage, Utf8FormKeepsThePathAsNamed) {
    const std::string polish =
        "C:\\Szko\xC5\x82"
        "a Podstawowa\\DatiKVZxQMX.txt";
    const std::string message = InstructionMessageUtf8("order@x.example", "tech@x.example", polish);
    EXPECT_EQ(message, Utf8FromCp1252(InstructionMessage("order@x.example", "tech@x.example", "")) + polish);
    EXPECT_TRUE(message.ends_with("COMPLETARE\r\n" + polish));
    EXPECT_EQ(Cp1252FromUtf8(InstructionMessageUtf8("o", "t", "C:\\Citt\xC3\xA0\\DatiKVZxQMX.txt")),
              InstructionMessage("o", "t", "C:\\Citt\xE0\\DatiKVZxQMX.txt"));
}

TEST(ControlMail, FlagsFollowTheAtSignAndAnEmptyAddressChangesNothing) {
    const struct {
        const char* address;
        bool chioc;
    } cases[] = {{"ab@cd.qqq", true}, {"abcd.qqq", false}, {"ab@cd", true}, {"AB@CD.QQQ", true}};
    for (const auto& c : cases) {
        TRequestState state;
        state.Fl_UpperT = true;
        state.Fl_Chioc = !c.chioc;
        ControlMail(c.address, state);
        EXPECT_EQ(state.Fl_Chioc, c.chioc) << c.address;
        EXPECT_FALSE(state.Fl_UpperT) << c.address;
        EXPECT_EQ(state.EdMailT, c.address);
    }
    TRequestState state;
    state.Fl_Chioc = true;
    state.Fl_UpperT = true;
    state.EdMailT = "old";
    // Nothing is written for an empty address, so the flags and the address of an earlier check
    // remain in force.
    ControlMail("", state);
    EXPECT_TRUE(state.Fl_Chioc);
    EXPECT_TRUE(state.Fl_UpperT);
    EXPECT_EQ(state.EdMailT, "old");
}

TEST(Completeness, EachConditionIsNeeded) {
    const auto complete = [](TRequestState& s, TRequestEntries& e) {
        s.Fl_Chioc = true;
        s.Fl_Risp = true;
        e = TRequestEntries();
        e.EdN1 = std::string(1, 'n');  // not = "n": GCC 12 warns wrongly (-Wrestrict) after the reset
        e.EdN2 = "street";
        e.EdAdr = "city";
        e.EdMail = e.EdMail2 = "a@b.cc";
        e.EdProdQMX = "CODE";
        e.CheckBoxLic = e.CheckBoxPriv = true;
    };
    TRequestState state;
    TRequestEntries entries;
    complete(state, entries);
    EXPECT_TRUE(RequestComplete(state, entries));

    using Breaker = void (*)(TRequestState&, TRequestEntries&);
    const Breaker breakers[] = {
        [](TRequestState& s, TRequestEntries&) { s.Fl_UpperT = true; },
        [](TRequestState& s, TRequestEntries&) { s.Fl_Chioc = false; },
        [](TRequestState& s, TRequestEntries&) { s.Fl_Word = true; },
        [](TRequestState& s, TRequestEntries&) { s.Fl_Risp = false; },
        [](TRequestState&, TRequestEntries& e) { e.EdN1.clear(); },
        [](TRequestState&, TRequestEntries& e) { e.EdN2.clear(); },
        [](TRequestState&, TRequestEntries& e) { e.EdAdr.clear(); },
        [](TRequestState&, TRequestEntries& e) { e.EdMail.clear(); },
        [](TRequestState&, TRequestEntries& e) { e.EdMail2.clear(); },
        [](TRequestState&, TRequestEntries& e) { e.EdProdQMX.clear(); },
        [](TRequestState&, TRequestEntries& e) { e.CheckBoxLic = false; },
        [](TRequestState&, TRequestEntries& e) { e.CheckBoxPriv = false; },
    };
    for (std::size_t i = 0; i < std::size(breakers); ++i) {
        TRequestState s;
        TRequestEntries e;
        complete(s, e);
        breakers[i](s, e);
        EXPECT_FALSE(RequestComplete(s, e)) << "condition " << i;
    }
    // The two address boxes are not compared here.
    entries.EdMail2 = "other@b.cc";
    EXPECT_TRUE(RequestComplete(state, entries));
}

TEST(RequestState, PassphraseIsHandedOverInEightPiecesAndCleared) {
    TRequestState state;
    // Each piece holds one character and a blank counts as one: the sixth character of "Ab3$x y!"
    // is the blank in PsF6. Joining the pieces must give back the same text.
    state.SetPassphrasePieces("Ab3$x y!");
    EXPECT_EQ(state.PsF1, "A");
    EXPECT_EQ(state.PsF6, " ");
    EXPECT_EQ(state.PsF8, "!");
    EXPECT_EQ(state.JoinedPassphrase(), "Ab3$x y!");
    state.ClearPassphrasePieces();
    EXPECT_EQ(state.JoinedPassphrase(), "");
}

}  // namespace
