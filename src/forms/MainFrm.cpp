#include "forms/MainFrm.h"

#include "base/exception.h"
#include "base/secret.h"
#include "engines/algorithms.h"
#include "ui/file_name.h"
#include "workbench/file_crypt.h"
#include "workbench/file_hash.h"
#include "workbench/string_crypt.h"

using namespace ui;

namespace {

const char* const AllFilesFilter = "All Files (*.*)|*.*";

TLabel* Label(TWinControl& Parent, const char* Name, const char* Caption, int Left, int Top) {
    TLabel& label = Parent.Add<TLabel>(Name);
    label.SetText(Caption);
    label.SetBounds(Left, Top, 0, 0);
    return &label;
}

TEdit* Edit(TWinControl& Parent, const char* Name, int Left, int Top, int Width) {
    TEdit& edit = Parent.Add<TEdit>(Name);
    edit.SetBounds(Left, Top, Width, 21);
    return &edit;
}

TButton* Button(TWinControl& Parent, const char* Name, const char* Caption, int Left, int Top, int Width,
                std::function<void()> Click) {
    TButton& button = Parent.Add<TButton>(Name);
    button.SetText(Caption);
    button.SetBounds(Left, Top, Width, 25);
    button.OnClick = std::move(Click);
    return &button;
}

// A plain panel with its caption, filling the group it lies in and covering the group's controls.
TPanel* CoveringPanel(TGroupBox& Group, const char* Name) {
    TPanel& panel = Group.Add<TPanel>(Name);
    panel.SetText(Name);
    panel.SetBounds(0, 0, Group.Width(), Group.Height());
    panel.BringToFront();
    return &panel;
}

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
    CreateAlgorithmComponents(fComponents);
    BuildControls();
    OnCreate = [this] { FormCreate(); };
    RunCreate();
}

TMainFrm::~TMainFrm() = default;

void TMainFrm::BuildControls() {
    CryptGrp = &Add<TGroupBox>("CryptGrp");
    CryptGrp->SetText("Encrypt / Decrypt");
    CryptGrp->SetBounds(2, 2, 809, 353);
    CInFileLbl = Label(*CryptGrp, "CInFileLbl", "In File", 16, 28);
    CInFileBox = Edit(*CryptGrp, "CInFileBox", 96, 24, 660);
    CInBrowseBtn = Button(*CryptGrp, "CInBrowseBtn", "...", 762, 22, 25, [this] { CInBrowseBtnClick(); });
    COutFileLbl = Label(*CryptGrp, "COutFileLbl", "Out File", 16, 56);
    COutFileBox = Edit(*CryptGrp, "COutFileBox", 96, 52, 660);
    COutBrowseBtn = Button(*CryptGrp, "COutBrowseBtn", "...", 762, 50, 25, [this] { COutBrowseBtnClick(); });
    CAlgorithmLbl = Label(*CryptGrp, "CAlgorithmLbl", "Algorithm", 16, 84);
    CAlgorithmCBx = &CryptGrp->Add<TComboBox>("CAlgorithmCBx");
    CAlgorithmCBx->SetBounds(96, 80, 200, 21);
    CPassphraseLbl = Label(*CryptGrp, "CPassphraseLbl", "Passphrase", 312, 84);
    CPassphraseBox = Edit(*CryptGrp, "CPassphraseBox", 392, 80, 364);
    CPassphraseBox->SetSecret(true);
    CEncryptBtn = Button(*CryptGrp, "CEncryptBtn", "Encrypt File", 96, 110, 120, [this] { CEncryptBtnClick(); });
    CDecryptBtn = Button(*CryptGrp, "CDecryptBtn", "Decrypt File", 224, 110, 120, [this] { CDecryptBtnClick(); });
    CStrings = &CryptGrp->Add<TMemo>("CStrings");
    CStrings->SetText("CStrings");
    CStrings->SetBounds(96, 144, 660, 168);
    CStrings->SetWordWrap(false);
    CStrings->SetVerticalScrollBar(true);
    CEncryptStrBtn = Button(*CryptGrp, "CEncryptStrBtn", "Encrypt Strings", 96, 318, 120, [this] { CEncryptStrBtnClick(); });
    CDecryptStrBtn = Button(*CryptGrp, "CDecryptStrBtn", "Decrypt Strings", 224, 318, 120, [this] { CDecryptStrBtnClick(); });
    Panel1 = CoveringPanel(*CryptGrp, "Panel1");

    HashGrp = &Add<TGroupBox>("HashGrp");
    HashGrp->SetText("Hash");
    HashGrp->SetBounds(2, 359, 809, 169);
    HInFileLbl = Label(*HashGrp, "HInFileLbl", "In File", 16, 28);
    HInFileBox = Edit(*HashGrp, "HInFileBox", 96, 24, 660);
    HInBrowseBtn = Button(*HashGrp, "HInBrowseBtn", "...", 762, 22, 25, [this] { HInBrowseBtnClick(); });
    HAlgorithmLbl = Label(*HashGrp, "HAlgorithmLbl", "Algorithm", 16, 56);
    HAlgorithmCBx = &HashGrp->Add<TComboBox>("HAlgorithmCBx");
    HAlgorithmCBx->SetBounds(96, 52, 200, 21);
    HOutputLbl = Label(*HashGrp, "HOutputLbl", "Output", 16, 84);
    HOutputBox = Edit(*HashGrp, "HOutputBox", 96, 80, 660);
    HOutputBox->SetReadOnly(true);
    HHashBtn = Button(*HashGrp, "HHashBtn", "Hash", 96, 110, 120, [this] { HHashBtnClick(); });
    Panel2 = CoveringPanel(*HashGrp, "Panel2");
}

void TMainFrm::FormCreate() {
    if (auto* haval = dynamic_cast<TDCP_hash*>(fComponents.FindComponent("DCP_haval1"))) haval->SetHashSize(256);
    for (TDCP_blockcipher* cipher : OwnedCiphers(fComponents)) CAlgorithmCBx->AddObject(cipher->Algorithm(), cipher);
    for (TDCP_hash* hash : OwnedHashes(fComponents)) HAlgorithmCBx->AddObject(hash->Algorithm(), hash);
    CAlgorithmCBx->SetItemIndex(CAlgorithmCBx->Count() ? 0 : -1);
    HAlgorithmCBx->SetItemIndex(HAlgorithmCBx->Count() ? 0 : -1);
}

TDCP_blockcipher& TMainFrm::SelectedCipher() const { return Attached<TDCP_blockcipher>(*CAlgorithmCBx); }

TDCP_hash& TMainFrm::SelectedHash() const { return Attached<TDCP_hash>(*HAlgorithmCBx); }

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
        throw;
    }
    CStrings->SetLines(lines);
}

void TMainFrm::CInBrowseBtnClick() {
    if (auto name = fApp.Ui.OpenFileName(this, AllFilesFilter)) CInFileBox->SetText(*name);
}

void TMainFrm::COutBrowseBtnClick() {
    if (auto name = fApp.Ui.SaveFileName(this, AllFilesFilter)) COutFileBox->SetText(*name);
}

void TMainFrm::HInBrowseBtnClick() {
    if (auto name = fApp.Ui.OpenFileName(this, AllFilesFilter)) HInFileBox->SetText(*name);
}

namespace {

// Shows what a file command reports and moves the focus where it asks.
void Report(TApplication& Ui, TForm* Form, const FileResult& Result, TEdit& InBox, TEdit& OutBox) {
    switch (Result.Focus) {
        case FileFocus::InFile: InBox.SetFocus(); break;
        case FileFocus::OutFile: OutBox.SetFocus(); break;
        case FileFocus::OutFileSelected:
            OutBox.SetFocus();
            OutBox.SelectAll();
            break;
        case FileFocus::None: break;
    }
    if (Result.Status == FileStatus::IoError)
        Ui.ShowError(Form, Result.Message);
    else if (!Result.Message.empty())
        Ui.ShowInformation(Form, Result.Message);
}

}  // namespace

void TMainFrm::CEncryptBtnClick() {
    const qmx::Secret passphrase{CPassphraseBox->Text()};
    const FileResult result = EncryptFile(SelectedCipher(), passphrase, FileNameOf(*CInFileBox), FileNameOf(*COutFileBox));
    Report(fApp.Ui, this, result, *CInFileBox, *COutFileBox);
}

void TMainFrm::CDecryptBtnClick() {
    const qmx::Secret passphrase{CPassphraseBox->Text()};
    const FileResult result = DecryptFile(SelectedCipher(), passphrase, FileNameOf(*CInFileBox), FileNameOf(*COutFileBox));
    Report(fApp.Ui, this, result, *CInFileBox, *COutFileBox);
}

void TMainFrm::HHashBtnClick() {
    const FileResult result = HashFile(SelectedHash(), FileNameOf(*HInFileBox));
    if (result.Ok()) HOutputBox->SetText(result.Text);
    Report(fApp.Ui, this, result, *HInFileBox, *HInFileBox);
}
