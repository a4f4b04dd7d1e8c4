#include "forms/MainFrm.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "engines/algorithms.h"
#include "engines/base.h"
#include "engines/exception.h"
#include "forms/controls.h"
#include "forms/seams.h"
#include "workbench/file_crypt.h"
#include "workbench/file_hash.h"
#include "workbench/string_crypt.h"

namespace {

const QString AllFilesFilter = QStringLiteral("All Files (*.*)|*.*");

template <class T>
T* Named(T* Control, const char* Name) {
    Control->setObjectName(QString::fromLatin1(Name));
    return Control;
}

QLabel* Label(QWidget* Parent, const char* Name, const char* Caption, int Left, int Top) {
    auto* label = Named(new QLabel(QString::fromLatin1(Caption), Parent), Name);
    label->move(Left, Top);
    label->adjustSize();
    return label;
}

QLineEdit* Edit(QWidget* Parent, const char* Name, int Left, int Top, int Width) {
    auto* edit = Named(new QLineEdit(Parent), Name);
    edit->setGeometry(Left, Top, Width, 21);
    return edit;
}

QPushButton* Button(QWidget* Parent, const char* Name, const char* Caption, int Left, int Top, int Width) {
    auto* button = Named(new QPushButton(QString::fromLatin1(Caption), Parent), Name);
    button->setGeometry(Left, Top, Width, 25);
    return button;
}

// A plain panel with its caption, filling the group it lies in and covering the group's controls.
QLabel* CoveringPanel(QGroupBox* Group, const char* Name) {
    auto* panel = Named(new QLabel(QString::fromLatin1(Name), Group), Name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    panel->setAutoFillBackground(true);
    panel->setGeometry(0, 0, Group->width(), Group->height());
    panel->raise();
    return panel;
}

// Adds Text to a sorted list (case ignored in the comparison) with Object attached.
void AddSorted(QComboBox* List, const QString& Text, void* Object) {
    int at = 0;
    while (at < List->count() && QString::compare(List->itemText(at), Text, Qt::CaseInsensitive) <= 0) ++at;
    List->insertItem(at, Text, QVariant::fromValue(Object));
}

template <class T>
T& Attached(const QComboBox* List) {
    const int index = List->currentIndex();
    if (index < 0) throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    return *static_cast<T*>(List->itemData(index).value<void*>());
}

std::string FileNameOf(const QLineEdit* Box) { return QFile::encodeName(Box->text()).toStdString(); }

}  // namespace

TMainFrm::TMainFrm(TRequestApp& App) : fApp(App) {
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QStringLiteral("QMX SOFTWARE"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    setFont(font);
    setFixedSize(814, 534);
    CreateAlgorithmComponents(fComponents);
    BuildControls();
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    RunHandler(fApp.Seams.Dialogs, this, [this] { FormCreate(); });
}

TMainFrm::~TMainFrm() = default;

void TMainFrm::BuildControls() {
    CryptGrp = Named(new QGroupBox(QStringLiteral("Encrypt / Decrypt"), this), "CryptGrp");
    CryptGrp->setGeometry(2, 2, 809, 353);
    CInFileLbl = Label(CryptGrp, "CInFileLbl", "In File", 16, 28);
    CInFileBox = Edit(CryptGrp, "CInFileBox", 96, 24, 660);
    CInBrowseBtn = Button(CryptGrp, "CInBrowseBtn", "...", 762, 22, 25);
    COutFileLbl = Label(CryptGrp, "COutFileLbl", "Out File", 16, 56);
    COutFileBox = Edit(CryptGrp, "COutFileBox", 96, 52, 660);
    COutBrowseBtn = Button(CryptGrp, "COutBrowseBtn", "...", 762, 50, 25);
    CAlgorithmLbl = Label(CryptGrp, "CAlgorithmLbl", "Algorithm", 16, 84);
    CAlgorithmCBx = Named(new QComboBox(CryptGrp), "CAlgorithmCBx");
    CAlgorithmCBx->setGeometry(96, 80, 200, 21);
    CPassphraseLbl = Label(CryptGrp, "CPassphraseLbl", "Passphrase", 312, 84);
    CPassphraseBox = Edit(CryptGrp, "CPassphraseBox", 392, 80, 364);
    CEncryptBtn = Button(CryptGrp, "CEncryptBtn", "Encrypt File", 96, 110, 120);
    CDecryptBtn = Button(CryptGrp, "CDecryptBtn", "Decrypt File", 224, 110, 120);
    CStrings = Named(new QPlainTextEdit(QStringLiteral("CStrings"), CryptGrp), "CStrings");
    CStrings->setGeometry(96, 144, 660, 168);
    CStrings->setLineWrapMode(QPlainTextEdit::NoWrap);
    CStrings->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CEncryptStrBtn = Button(CryptGrp, "CEncryptStrBtn", "Encrypt Strings", 96, 318, 120);
    CDecryptStrBtn = Button(CryptGrp, "CDecryptStrBtn", "Decrypt Strings", 224, 318, 120);
    Panel1 = CoveringPanel(CryptGrp, "Panel1");

    HashGrp = Named(new QGroupBox(QStringLiteral("Hash"), this), "HashGrp");
    HashGrp->setGeometry(2, 359, 809, 169);
    HInFileLbl = Label(HashGrp, "HInFileLbl", "In File", 16, 28);
    HInFileBox = Edit(HashGrp, "HInFileBox", 96, 24, 660);
    HInBrowseBtn = Button(HashGrp, "HInBrowseBtn", "...", 762, 22, 25);
    HAlgorithmLbl = Label(HashGrp, "HAlgorithmLbl", "Algorithm", 16, 56);
    HAlgorithmCBx = Named(new QComboBox(HashGrp), "HAlgorithmCBx");
    HAlgorithmCBx->setGeometry(96, 52, 200, 21);
    HOutputLbl = Label(HashGrp, "HOutputLbl", "Output", 16, 84);
    HOutputBox = Edit(HashGrp, "HOutputBox", 96, 80, 660);
    HOutputBox->setReadOnly(true);
    HHashBtn = Button(HashGrp, "HHashBtn", "Hash", 96, 110, 120);
    Panel2 = CoveringPanel(HashGrp, "Panel2");

    const auto onClick = [this](QPushButton* Source, void (TMainFrm::*Handler)()) {
        connect(Source, &QPushButton::clicked, this,
                [this, Handler] { RunHandler(fApp.Seams.Dialogs, this, [this, Handler] { (this->*Handler)(); }); });
    };
    onClick(CEncryptStrBtn, &TMainFrm::CEncryptStrBtnClick);
    onClick(CDecryptStrBtn, &TMainFrm::CDecryptStrBtnClick);
    onClick(CInBrowseBtn, &TMainFrm::CInBrowseBtnClick);
    onClick(COutBrowseBtn, &TMainFrm::COutBrowseBtnClick);
    onClick(CEncryptBtn, &TMainFrm::CEncryptBtnClick);
    onClick(CDecryptBtn, &TMainFrm::CDecryptBtnClick);
    onClick(HInBrowseBtn, &TMainFrm::HInBrowseBtnClick);
    onClick(HHashBtn, &TMainFrm::HHashBtnClick);
}

void TMainFrm::FormCreate() {
    if (auto* haval = dynamic_cast<TDCP_hash*>(fComponents.FindComponent("DCP_haval1"))) haval->SetHashSize(256);
    for (TDCP_blockcipher* cipher : OwnedCiphers(fComponents))
        AddSorted(CAlgorithmCBx, FromAnsi(cipher->Algorithm()), cipher);
    for (TDCP_hash* hash : OwnedHashes(fComponents)) AddSorted(HAlgorithmCBx, FromAnsi(hash->Algorithm()), hash);
    CAlgorithmCBx->setCurrentIndex(CAlgorithmCBx->count() ? 0 : -1);
    HAlgorithmCBx->setCurrentIndex(HAlgorithmCBx->count() ? 0 : -1);
}

TDCP_blockcipher& TMainFrm::SelectedCipher() const { return Attached<TDCP_blockcipher>(CAlgorithmCBx); }

TDCP_hash& TMainFrm::SelectedHash() const { return Attached<TDCP_hash>(HAlgorithmCBx); }

void TMainFrm::CEncryptStrBtnClick() {
    TDCP_blockcipher& cipher = SelectedCipher();
    std::vector<std::string> lines = MemoLines(CStrings);
    std::string passphrase = ToAnsi(CPassphraseBox->text());
    EncryptStrings(cipher, passphrase, lines);
    qmx::wipe(passphrase.data(), passphrase.size(), 0);
    SetMemoLines(CStrings, lines);
}

void TMainFrm::CDecryptStrBtnClick() {
    TDCP_blockcipher& cipher = SelectedCipher();
    std::vector<std::string> lines = MemoLines(CStrings);
    std::string passphrase = ToAnsi(CPassphraseBox->text());
    try {
        DecryptStrings(cipher, passphrase, lines);
    } catch (...) {
        // The lines decrypted before the faulty one stay replaced.
        qmx::wipe(passphrase.data(), passphrase.size(), 0);
        SetMemoLines(CStrings, lines);
        throw;
    }
    qmx::wipe(passphrase.data(), passphrase.size(), 0);
    SetMemoLines(CStrings, lines);
}

void TMainFrm::CInBrowseBtnClick() {
    if (auto name = fApp.Seams.Dialogs.OpenFileName(this, AllFilesFilter)) CInFileBox->setText(*name);
}

void TMainFrm::COutBrowseBtnClick() {
    if (auto name = fApp.Seams.Dialogs.SaveFileName(this, AllFilesFilter)) COutFileBox->setText(*name);
}

void TMainFrm::HInBrowseBtnClick() {
    if (auto name = fApp.Seams.Dialogs.OpenFileName(this, AllFilesFilter)) HInFileBox->setText(*name);
}

namespace {

// Shows what a file command reports and moves the focus where it asks.
void Report(TDialogs& Dialogs, QWidget* Form, const FileResult& Result, QLineEdit* InBox, QLineEdit* OutBox) {
    switch (Result.Focus) {
        case FileFocus::InFile: InBox->setFocus(); break;
        case FileFocus::OutFile: OutBox->setFocus(); break;
        case FileFocus::OutFileSelected:
            OutBox->setFocus();
            OutBox->selectAll();
            break;
        case FileFocus::None: break;
    }
    if (Result.Status == FileStatus::IoError)
        Dialogs.ShowError(Form, FromAnsi(Result.Message));
    else if (!Result.Message.empty())
        Dialogs.ShowInformation(Form, FromAnsi(Result.Message));
}

}  // namespace

void TMainFrm::CEncryptBtnClick() {
    std::string passphrase = ToAnsi(CPassphraseBox->text());
    const FileResult result = EncryptFile(SelectedCipher(), passphrase, FileNameOf(CInFileBox), FileNameOf(COutFileBox));
    qmx::wipe(passphrase.data(), passphrase.size(), 0);
    Report(fApp.Seams.Dialogs, this, result, CInFileBox, COutFileBox);
}

void TMainFrm::CDecryptBtnClick() {
    std::string passphrase = ToAnsi(CPassphraseBox->text());
    const FileResult result = DecryptFile(SelectedCipher(), passphrase, FileNameOf(CInFileBox), FileNameOf(COutFileBox));
    qmx::wipe(passphrase.data(), passphrase.size(), 0);
    Report(fApp.Seams.Dialogs, this, result, CInFileBox, COutFileBox);
}

void TMainFrm::HHashBtnClick() {
    const FileResult result = HashFile(SelectedHash(), FileNameOf(HInFileBox));
    if (result.Ok()) HOutputBox->setText(FromAnsi(result.Text));
    Report(fApp.Seams.Dialogs, this, result, HInFileBox, HInFileBox);
}
