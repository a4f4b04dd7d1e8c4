#include "forms/MainFrm.h"

#include "base/exception.h"
#include "base/secret.h"
#include "engines/algorithms.h"
#include "forms/make_controls.h"
#include "ui/file_name.h"
#include "workbench/file_crypt.h"
#include "workbench/file_hash.h"
#include "workbench/string_crypt.h"

using namespace qmx;
using namespace qmx::request;
using namespace qmx::workbench;
using namespace ui;
using namespace forms;

namespace {

const char* const AllFilesFilter = "All Files (*.*)|*.*";

// A group's rows: the label at the left, its box 80 pixels in; Top is the box's, the label stands 4 lower.
template <class Box>
Box* Row(TWinControl& Group, TLabel*& Label, const char* LabelName, const char* Caption, const char* BoxName,
         int Top, int Width) {
    // Label is a reference to the form's own field, so one call fills two fields: the label's here
    // and the box's through the return value.
    Label = MakeLabel(Group, LabelName, Caption, 16, Top + 4);
    Box& box = Group.Add<Box>(BoxName);
    box.SetBounds(96, Top, Width, 21);
    return &box;
}

// A file name's row: the label, the box and the browse button at the box's end.
TEdit* FileRow(TWinControl& Group, TLabel*& Label, const char* LabelName, const char* Caption,
               const char* BoxName, int Top, TButton*& Browse, const char* BrowseName, TNotifyEvent Click) {
    TEdit* box = Row<TEdit>(Group, Label, LabelName, Caption, BoxName, Top, 660);
    Browse = MakeButton(Group, BrowseName, "...", 762, Top - 2, 25, std::move(Click));
    return box;
}

// The group starts 2 pixels from the left edge and ends at 811, inside the client width of 814
// that the constructor sets.
TGroupBox* MakeGroup(TWinControl& Parent, const char* Name, const char* Caption, int Top, int Height) {
    TGroupBox& group = Parent.Add<TGroupBox>(Name);
    group.SetText(Caption);
    group.SetBounds(2, Top, 809, Height);
    return &group;
}

// A plain panel with its caption, filling the group it lies in and covering the group's controls.
TPanel* CoveringPanel(TGroupBox& Group, const char* Name) {
    TPanel& panel = Group.Add<TPanel>(Name);
    // The panel's name is also its caption. Its size is read from the group once, here, so the
    // group must already have its bounds, and a later resize of the group would not carry over.
    panel.SetText(Name);
    panel.SetBounds(0, 0, Group.Width(), Group.Height());
    panel.BringToFront();
    return &panel;
}

// Gives the algorithm stored with the list's selected entry. The cast is unchecked, so T must be
// the very type with which FormCreate filled that list. With nothing selected the index is -1 and
// the call throws "List index out of bounds (-1)", so callers need no check of their own.
template <class T>
T& Attached(const TComboBox& List) {
    const int index = List.ItemIndex();
    if (index < 0) throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    return *static_cast<T*>(List.Object(index));
}

std::string FileNameOf(const TEdit& Box) { return FileSystemName(Box.Text()); }

}  // namespace

TMainFrm::TMainFrm(TRequestApp& App) : TForm(App.Ui, "MainFrm"), fApp(App) {
    SetText("QMX SOFTWARE");
    SetBorderStyle(TBorderStyle::Single);
    SetPosition(TPosition::ScreenCenter);
    SetFont(TFont{{"Arial"}, 0, 8, false});
    SetClientSize(814, 534);
    // This has to come before RunCreate, because FormCreate looks for the ciphers and hashes among
    // these components and would otherwise leave both lists empty.
    CreateAlgorithmComponents(fComponents);
    BuildControls();
    OnCreate = [this] { FormCreate(); };
    RunCreate();
}

TMainFrm::~TMainFrm() = default;

void TMainFrm::BuildControls() {
    CryptGrp = MakeGroup(*this, "CryptGrp", "Encrypt / Decrypt", 2, 353);
    CInFileBox = FileRow(*CryptGrp, CInFileLbl, "CInFileLbl", "In File", "CInFileBox", 24, CInBrowseBtn,
                         "CInBrowseBtn", [this] { CInBrowseBtnClick(); });
    COutFileBox = FileRow(*CryptGrp, COutFileLbl, "COutFileLbl", "Out File", "COutFileBox", 52, COutBrowseBtn,
                          "COutBrowseBtn", [this] { COutBrowseBtnClick(); });
    CAlgorithmCBx =
        Row<TComboBox>(*CryptGrp, CAlgorithmLbl, "CAlgorithmLbl", "Algorithm", "CAlgorithmCBx", 80, 200);
    CPassphraseLbl = MakeLabel(*CryptGrp, "CPassphraseLbl", "Passphrase", 312, 84);
    CPassphraseBox = MakeEdit(*CryptGrp, "CPassphraseBox", 392, 80, 364);
    CPassphraseBox->SetSecret(true);
    CEncryptBtn =
        MakeButton(*CryptGrp, "CEncryptBtn", "Encrypt File", 96, 110, 120, [this] { CEncryptBtnClick(); });
    CDecryptBtn =
        MakeButton(*CryptGrp, "CDecryptBtn", "Decrypt File", 224, 110, 120, [this] { CDecryptBtnClick(); });
    CStrings = &CryptGrp->Add<TMemo>("CStrings");
    CStrings->SetText("CStrings");
    CStrings->SetBounds(96, 144, 660, 168);
    CStrings->SetWordWrap(false);
    CStrings->SetVerticalScrollBar(true);
    CEncryptStrBtn = MakeButton(*CryptGrp, "CEncryptStrBtn", "Encrypt Strings", 96, 318, 120,
                                [this] { CEncryptStrBtnClick(); });
    CDecryptStrBtn = MakeButton(*CryptGrp, "CDecryptStrBtn", "Decrypt Strings", 224, 318, 120,
                                [this] { CDecryptStrBtnClick(); });
    Panel1 = CoveringPanel(*CryptGrp, "Panel1");

    HashGrp = MakeGroup(*this, "HashGrp", "Hash", 359, 169);
    HInFileBox = FileRow(*HashGrp, HInFileLbl, "HInFileLbl", "In File", "HInFileBox", 24, HInBrowseBtn,
                         "HInBrowseBtn", [this] { HInBrowseBtnClick(); });
    HAlgorithmCBx =
        Row<TComboBox>(*HashGrp, HAlgorithmLbl, "HAlgorithmLbl", "Algorithm", "HAlgorithmCBx", 52, 200);
    HOutputBox = Row<TEdit>(*HashGrp, HOutputLbl, "HOutputLbl", "Output", "HOutputBox", 80, 660);
    HOutputBox->SetReadOnly(true);
    HHashBtn = MakeButton(*HashGrp, "HHashBtn", "Hash", 96, 110, 120, [this] { HHashBtnClick(); });
    Panel2 = CoveringPanel(*HashGrp, "Panel2");
}

void TMainFrm::FormCreate() {
    if (auto* haval = dynamic_cast<TDCP_hash*>(fComponents.FindComponent("DCP_haval1")))
        haval->SetHashSize(256);
    for (TDCP_blockcipher* cipher : OwnedCiphers(fComponents))
        CAlgorithmCBx->AddObject(cipher->Algorithm(), cipher);
    for (TDCP_hash* hash : OwnedHashes(fComponents)) HAlgorithmCBx->AddObject(hash->Algorithm(), hash);
    CAlgorithmCBx->SetItemIndex(CAlgorithmCBx->Count() ? 0 : -1);
    HAlgorithmCBx->SetItemIndex(HAlgorithmCBx->Count() ? 0 : -1);
}

TDCP_blockcipher& TMainFrm::SelectedCipher() const { return Attached<TDCP_blockcipher>(*CAlgorithmCBx); }

TDCP_hash& TMainFrm::SelectedHash() const { return Attached<TDCP_hash>(*HAlgorithmCBx); }

// Works on a copy of the memo's lines and writes it back only after the whole run. If
// EncryptStrings throws, the memo therefore keeps its old text, unlike in CDecryptStrBtnClick. The
// cipher is fetched first, so a missing selection throws before anything is read.
void TMainFrm::CEncryptStrBtnClick() {
    TDCP_blockcipher& cipher = SelectedCipher();
    std::vector<std::string> lines = CStrings->Lines();
    const qmx::Secret passphrase{CPassphraseBox->Text()};
    EncryptStrings(cipher, passphrase, lines);
    CStrings->SetLines(lines);
}

void TMainFrm::CDecryptStrBtnClick() {
    TDCP_blockcipher& cipher = SelectedCipher();
    std::vector<std::string> lines = CStrings->Lines();
    const qmx::Secret passphrase{CPassphraseBox->Text()};
    try {
        DecryptStrings(cipher, passphrase, lines);
    } catch (...) {
        // The lines decrypted before the faulty one stay replaced.
        CStrings->SetLines(lines);
        // Passed on unchanged, so the caller still learns of the failure after the memo has been
        // updated.
        throw;
    }
    CStrings->SetLines(lines);
}

void TMainFrm::CInBrowseBtnClick() {
    // A cancelled dialog gives no name, and the box then keeps its text.
    if (auto name = fApp.Ui.OpenFileName(this, AllFilesFilter)) CInFileBox->SetText(*name);
}

void TMainFrm::COutBrowseBtnClick() {
    if (auto name = fApp.Ui.SaveFileName(this, AllFilesFilter)) COutFileBox->SetText(*name);
}

void TMainFrm::HInBrowseBtnClick() {
    if (auto name = fApp.Ui.OpenFileName(this, AllFilesFilter)) HInFileBox->SetText(*name);
}

namespace {

// Shows what a file command reports, the focus on the box a missing or clashing name is to be typed in:
// the in box without an in name, the out box without an out name, the out box with its text selected
// when it names the in file.
void Report(TApplication& Ui, TForm* Form, const FileResult& Result, TEdit& InBox, TEdit& OutBox) {
    switch (Result.Status) {
        case FileStatus::NoInName:
            InBox.SetFocus();
            break;
        case FileStatus::NoOutName:
            OutBox.SetFocus();
            break;
        case FileStatus::SameFile:
            OutBox.SetFocus();
            OutBox.SelectAll();
            break;
        default:
            break;
    }
    if (Result.Status == FileStatus::IoError)
        Ui.ShowError(Form, Result.Message);
    else if (!Result.Message.empty())
        Ui.ShowInformation(Form, Result.Message);
}

}  // namespace

void TMainFrm::CEncryptBtnClick() {
    const qmx::Secret passphrase{CPassphraseBox->Text()};
    const FileResult result =
        EncryptFile(SelectedCipher(), passphrase, FileNameOf(*CInFileBox), FileNameOf(*COutFileBox));
    Report(fApp.Ui, this, result, *CInFileBox, *COutFileBox);
}

void TMainFrm::CDecryptBtnClick() {
    const qmx::Secret passphrase{CPassphraseBox->Text()};
    const FileResult result =
        DecryptFile(SelectedCipher(), passphrase, FileNameOf(*CInFileBox), FileNameOf(*COutFileBox));
    Report(fApp.Ui, this, result, *CInFileBox, *COutFileBox);
}

void TMainFrm::HHashBtnClick() {
    const FileResult result = HashFile(SelectedHash(), FileNameOf(*HInFileBox));
    // Only a successful run replaces the output; otherwise the box keeps what it showed before.
    if (result.Ok()) HOutputBox->SetText(result.Text);
    // A hash has no output file, so the input box stands in for both and takes the focus whichever
    // one the result asks for.
    Report(fApp.Ui, this, result, *HInFileBox, *HInFileBox);
}
