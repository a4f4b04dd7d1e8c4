// The crypto workbench form: its lists, the string commands the request path relies on, and the file
// commands driven through their (covered) buttons.
#include <algorithm>
#include <cctype>

#include "engines/algorithms.h"
#include "engines/registry.h"
#include "fixture.h"

using namespace forms;
using namespace qmx;

namespace {

using Workbench = FormsTest;
using Strings = std::vector<std::string>;

Strings Items(const ui::TComboBox& List) {
    Strings items;
    for (int i = 0; i < List.Count(); ++i) items.push_back(List.Item(i));
    return items;
}

// The registered entries of one kind, sorted by name with letter case ignored, as the lists keep them.
std::vector<const AlgorithmEntry*> SortedEntries(AlgorithmKind Kind) {
    std::vector<const AlgorithmEntry*> entries;
    for (const auto& e : Registry)
        if (e.Kind == Kind) entries.push_back(&e);
    const auto Lower = [](const char* s) {
        std::string l(s);
        for (char& c : l) c = char(std::tolower(static_cast<unsigned char>(c)));
        return l;
    };
    std::stable_sort(entries.begin(), entries.end(), [&](const AlgorithmEntry* a, const AlgorithmEntry* b) {
        return Lower(a->Algorithm) < Lower(b->Algorithm);
    });
    return entries;
}

Strings Names(const std::vector<const AlgorithmEntry*>& Entries) {
    Strings names;
    for (const auto* e : Entries) names.push_back(e->Algorithm);
    return names;
}

TEST_F(Workbench, ListsAreSortedWithTheFirstItemSelected) {
    TMainFrm& w = *forms->MainFrm;
    const auto ciphers = SortedEntries(AlgorithmKind::Cipher), hashes = SortedEntries(AlgorithmKind::Hash);
    for (const auto& [list, entries] :
         {std::pair(w.CAlgorithmCBx, &ciphers), std::pair(w.HAlgorithmCBx, &hashes)}) {
        EXPECT_EQ(Items(*list), Names(*entries));
        EXPECT_EQ(list->ItemIndex(), 0);
        // The objects attached are the form's own, scanned from its components.
        for (int i = 0; i < list->Count(); ++i)
            EXPECT_EQ(list->Object(i), w.Components().FindComponent((*entries)[std::size_t(i)]->Component))
                << i;
    }
    EXPECT_EQ(OwnedCiphers(w.Components()).size(), ciphers.size());
    EXPECT_EQ(OwnedHashes(w.Components()).size(), hashes.size());
    // Item 0 is the cipher the request file is written with.
    EXPECT_EQ(w.CAlgorithmCBx->Item(0), "Blowfish");
    // Each group is covered by its captioned panel.
    EXPECT_EQ(w.Panel1->Text(), "Panel1");
    EXPECT_EQ(w.Panel1->Bounds(), (ui::TRect{0, 0, w.CryptGrp->Width(), w.CryptGrp->Height()}));
    EXPECT_EQ(w.Panel2->Bounds(), (ui::TRect{0, 0, w.HashGrp->Width(), w.HashGrp->Height()}));
    EXPECT_EQ(w.CryptGrp->Controls().back().get(), w.Panel1);
}

TEST_F(Workbench, StringsEncryptAndDecryptInPlace) {
    TMainFrm& w = *forms->MainFrm;
    // Covers an empty line in the middle and a byte above 7F, both of which must survive the round
    // trip.
    const Strings lines{"first line", "", "terza riga \xE8"};
    w.CStrings->SetLines(lines);
    w.CPassphraseBox->SetText("secret");
    qmxtest::Click(*w.CEncryptStrBtn);
    // The commands replace the lines in the box, so the encrypted ones are copied before
    // decryption overwrites them.
    const Strings encrypted = w.CStrings->Lines();
    ASSERT_EQ(encrypted.size(), 3u);
    EXPECT_EQ(encrypted[1], "");  // an empty line stays empty
    EXPECT_NE(encrypted[0], "first line");
    qmxtest::Click(*w.CDecryptStrBtn);
    EXPECT_EQ(w.CStrings->Lines(), lines);
    // The text form puts CR LF after each line, the last one included; the empty line shows as two
    // pairs in a row.
    EXPECT_EQ(w.CStrings->Text(), "first line\r\n\r\nterza riga \xE8\r\n");
    EXPECT_TRUE(dialogs.Errors.empty());

    // A line that is not Base64 stops the command there: the lines before it are already plain text.
    w.CStrings->SetLines(lines);
    qmxtest::Click(*w.CEncryptStrBtn);
    Strings broken = w.CStrings->Lines();
    // Five characters cannot be Base64, which comes in groups of four. Being the third line, it
    // leaves two good ones ahead of it.
    broken[2] = "abcde";
    w.CStrings->SetLines(broken);
    qmxtest::Click(*w.CDecryptStrBtn);
    ASSERT_EQ(dialogs.Errors.size(), 1u);
    EXPECT_EQ(dialogs.Errors[0], "Base64: Incorrect string format");
    // The bad line keeps its text, and the box now holds a mixture of plain and undecoded lines.
    EXPECT_EQ(w.CStrings->Lines(), (Strings{"first line", "", "abcde"}));
}

TEST_F(Workbench, BrowseButtonsFillTheirBoxes) {
    TMainFrm& w = *forms->MainFrm;
    // One name for each click, taken in this order; the empty one stands for a cancelled dialog.
    dialogs.FileNames = {std::string("plain.txt"), std::string("plain.qmx"), std::string()};
    qmxtest::Click(*w.CInBrowseBtn);
    qmxtest::Click(*w.COutBrowseBtn);
    w.HInFileBox->SetText(std::string("kept"));
    qmxtest::Click(*w.HInBrowseBtn);  // cancelled: the box keeps its text
    EXPECT_EQ(w.CInFileBox->Text(), std::string("plain.txt"));
    EXPECT_EQ(w.COutFileBox->Text(), std::string("plain.qmx"));
    EXPECT_EQ(w.HInFileBox->Text(), std::string("kept"));
}

TEST_F(Workbench, FileCommandsReportInInformationBoxes) {
    TMainFrm& w = *forms->MainFrm;
    std::ofstream(Scratch() / "plain.txt", std::ios::binary) << "abc";
    w.CInFileBox->SetText(std::string("plain.txt"));
    w.COutFileBox->SetText(std::string("plain.qmx"));
    w.CPassphraseBox->SetText(std::string("pw"));
    qmxtest::Click(*w.CEncryptBtn);
    EXPECT_EQ(ReadBytes("plain.qmx").size(), 3u + 32u);
    w.CInFileBox->SetText(std::string("plain.qmx"));
    w.COutFileBox->SetText(std::string("back.txt"));
    qmxtest::Click(*w.CDecryptBtn);
    EXPECT_EQ(ReadBytes("back.txt"), "abc");
    w.CPassphraseBox->SetText(std::string("other"));
    qmxtest::Click(*w.CDecryptBtn);
    w.COutFileBox->SetText(std::string("plain.qmx"));
    qmxtest::Click(*w.CEncryptBtn);
    EXPECT_EQ(
        dialogs.Informations,
        (std::vector<std::string>{std::string("File encrypted"), std::string("File decrypted"),
                                  std::string("Incorrect passphrase"),
                                  std::string("The out filename must be different from the in filename")}));
    EXPECT_EQ(ReadBytes("back.txt"), "");
}

TEST_F(Workbench, HashCommandShowsTheDigestText) {
    TMainFrm& w = *forms->MainFrm;
    std::ofstream(Scratch() / "plain.txt", std::ios::binary) << "abc";
    const int sha1 = w.HAlgorithmCBx->IndexOf("SHA1");
    ASSERT_GE(sha1, 0);
    w.HAlgorithmCBx->SetItemIndex(sha1);
    w.HInFileBox->SetText(std::string("plain.txt"));
    qmxtest::Click(*w.HHashBtn);
    EXPECT_EQ(w.HOutputBox->Text(),
              std::string("$A9993E364706816ABA3E25717850C26C9CD0D89D"));  // FIPS 180-1 "abc"
    w.HInFileBox->Clear();
    qmxtest::Click(*w.HHashBtn);
    EXPECT_EQ(dialogs.Informations.back(), std::string("Please enter a in filename"));
    EXPECT_EQ(w.HOutputBox->Text(), std::string("$A9993E364706816ABA3E25717850C26C9CD0D89D"));
}

// A name missing, or the out name naming the in file, takes the focus to the box it is to be typed in.
TEST_F(Workbench, TheBoxOfAMissingOrClashingNameTakesTheFocus) {
    TMainFrm& w = *forms->MainFrm;
    ASSERT_TRUE(qmxtest::Activate(w));
    std::ofstream(Scratch() / "plain.txt", std::ios::binary) << "abc";
    w.CPassphraseBox->SetText(std::string("pw"));
    const struct {
        const char *In, *Out;
        ui::TButton* Button;
        ui::TEdit* Focus;
    } cases[] = {
        {"", "plain.qmx", w.CEncryptBtn, w.CInFileBox},
        {"plain.txt", "", w.CDecryptBtn, w.COutFileBox},
        {"plain.txt", "plain.txt", w.CEncryptBtn, w.COutFileBox},
        {"", "", w.HHashBtn, w.HInFileBox},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.In) + " -> " + c.Out);
        w.CInFileBox->SetText(std::string(c.In));
        w.COutFileBox->SetText(std::string(c.Out));
        w.HInFileBox->SetText(std::string(c.In));
        w.CPassphraseBox->SetFocus();
        qmxtest::Click(*c.Button);
        EXPECT_TRUE(c.Focus->Focused());
    }
    EXPECT_FALSE(std::filesystem::exists(Scratch() / "plain.qmx"));
}

}  // namespace
