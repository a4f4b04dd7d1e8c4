#include "forms/FormFTP.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <array>
#include <optional>

#include "engines/base.h"
#include "engines/exception.h"
#include "forms/controls.h"

namespace {

// The local file "UpLoad" sends, in the current folder.
const char* const UploadFileName = "xReadmeAcq.txt";

// Status texts by command code: on success, on failure, and when the server does not support the
// command (reply 500 to 502). nullptr leaves the status text as it is.
struct TCmdTexts {
    const char* Success;
    const char* Failure;
    const char* NotSupported;
};
constexpr std::array<TCmdTexts, 16> CmdTexts = {{
    {"ChangeDir   success", "ChangeDir   failure", "ChangeDir not supported by this server"},
    {"MakeDir   success", "MakeDir   failure", "MakeDir not supported by this server"},
    {"Delete   success", "Delete   failure", "Delete not supported by this server"},
    {"RemoveDir   success", "RemoveDir   failure", "RemoveDir not supported by this server"},
    {"List   success", "List   failure", "List not supported by this server"},
    {"Rename   success", "Rename   failure", "Rename not supported by this server"},
    {"UploadRestore   success", "UploadRestore   failure", "UploadRestore not supported by this server"},
    {"DownloadRestore   success", "DownloadRestore   failure",
     "DownloadRestore not supported by this server"},
    {"Download   success", "Download   failure", "Download not supported by this server"},
    {"Upload   success", "Upload   failure", "Upload not supported by this server"},
    {"UploadAppend   success", "UploadAppend   failure", "UploadAppend not supported by this server"},
    {"ReInit   success", "ReInit   failure", "Reinitialize not supported by this server"},
    {"Allocate   success", "Allocate   failure", "Allocate not supported by this server"},
    {"NList   success", "NList   failure", "NList not supported by this server"},
    {"DoCommand   success", "DoCommand   failure", "DoCommand not supported by this server"},
    {nullptr, nullptr, "CurrentDir not supported by this server"},
}};

const TCmdTexts* TextsOf(TCmdType Code) {
    return Code >= 0 && std::size_t(Code) < CmdTexts.size() ? &CmdTexts[std::size_t(Code)] : nullptr;
}

QString Progress(int64_t Done, int64_t Total) {
    return QString::number(Done) + QStringLiteral("   of   ") + QString::number(Total);
}

// Replaces a secret string without leaving the old bytes in freed memory.
void SetSecret(std::string& Target, const QString& Text) {
    std::string bytes = ToAnsi(Text);
    qmx::wipe(Target.data(), Target.size(), 0);
    Target.assign(bytes);
    qmx::wipe(bytes.data(), bytes.size(), 0);
}

// The size of a local file, opened and closed again; an input/output error when it cannot be read.
int64_t LocalFileSize(const QString& Name) {
    QFile file(Name);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("Cannot open file " + ToAnsi(Name) + ": " + ToAnsi(file.errorString()));
    return int64_t(file.size());
}

QLabel* MakeLabel(QWidget* Parent, const char* Name, const char* Caption, int Left, int Top) {
    auto* label = new QLabel(QString::fromLatin1(Caption), Parent);
    label->setObjectName(QString::fromLatin1(Name));
    label->move(Left, Top);
    return label;
}

QLineEdit* MakeEdit(QWidget* Parent, const char* Name, const QString& Text, int Left, int Top, int Width) {
    auto* edit = new QLineEdit(Text, Parent);
    edit->setObjectName(QString::fromLatin1(Name));
    edit->setGeometry(Left, Top, Width, 21);
    return edit;
}

QPlainTextEdit* MakeMemo(QWidget* Parent, const char* Name, int Left, int Top) {
    auto* memo = new QPlainTextEdit(Parent);
    memo->setObjectName(QString::fromLatin1(Name));
    memo->setGeometry(Left, Top, 200, 80);
    QFont font = memo->font();
    font.setPointSize(7);
    memo->setFont(font);
    return memo;
}

}  // namespace

TFormFTP::TFormFTP(TRequestApp& App) : fApp(App) {
    setObjectName(QStringLiteral("FormFTP"));
    setWindowTitle(QStringLiteral("FormF"));
    const TRequestSettings& settings = fApp.Settings;

    Label1 = MakeLabel(this, "Label1", "NMFTP1.Host", 8, 8);
    Label2 = MakeLabel(this, "Label2", "NMFTP1.UserID", 8, 32);
    Label3 = MakeLabel(this, "Label3", "NMFTP1.Password", 8, 56);
    Edit1 = MakeEdit(this, "Edit1", FromAnsi(settings.FtpHost), 120, 4, 180);
    Edit2 = MakeEdit(this, "Edit2", FromAnsi(settings.FtpLogin), 120, 28, 180);
    Edit3 = MakeEdit(this, "Edit3", FromAnsi(settings.FtpPassword), 120, 52, 180);
    for (QLineEdit* edit : {Edit1, Edit2, Edit3}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->hide();
    }
    UploadTarget =
        settings.FtpUploadTarget.empty() ? DefaultUploadTarget(settings.FtpHost) : settings.FtpUploadTarget;

    const auto button = [this](const char* Name, const char* Caption, int Left, int Top, int Width,
                               void (TFormFTP::*Click)()) {
        auto* b = new QPushButton(QString::fromLatin1(Caption), this);
        b->setObjectName(QString::fromLatin1(Name));
        b->setGeometry(Left, Top, Width, 25);
        if (Click)
            connect(b, &QPushButton::clicked, this, [this, Click] {
                RunHandler(fApp.Seams.Dialogs, this, [this, Click] { (this->*Click)(); });
            });
        return b;
    };
    Button1 = button("Button1", "Connetti UpLoad", 312, 4, 105, &TFormFTP::Button1Click);
    Button2 = button("Button2", "UpLoad", 312, 32, 105, &TFormFTP::Button2Click);
    Button7 = button("Button7", "Disconnetti", 312, 60, 105, &TFormFTP::Button7Click);
    Button6 = button("Button6", "Mess_CurrentDir", 312, 88, 105, &TFormFTP::Button6Click);
    Button5 = button("Button5", "Rem_RemoveDir", 312, 116, 105, &TFormFTP::Button5Click);
    Button4 = button("Button4", "Rem_MakeDir", 312, 144, 105, &TFormFTP::Button4Click);
    Button3 = button("Button3", "Rem_ChangeDir", 312, 172, 105, &TFormFTP::Button3Click);

    RadioGroup1 = new QGroupBox(QStringLiteral("RadioGroup1"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(8, 80, 296, 92);
    const auto radio = [this](const char* Name, const char* Caption, int Top) {
        auto* r = new QRadioButton(QString::fromLatin1(Caption), RadioGroup1);
        r->setObjectName(QString::fromLatin1(Name));
        r->move(8, Top);
        return r;
    };
    RadioButton1 = radio("RadioButton1", "NMFTP1.Mode(MODE_ASCII)", 20);
    RadioButton2 = radio("RadioButton2", "NMFTP1.Mode(MODE_IMAGE)", 42);
    RadioButton3 = radio("RadioButton3", "NMFTP1.Mode(MODE_BYTE)", 64);

    Label5 = MakeLabel(this, "Label5", "LocalTxt", 8, 182);
    LocalDate = MakeEdit(this, "LocalDate", QString::fromLatin1(UploadFileName), 8, 198, 130);
    Label4 = MakeLabel(this, "Label4", "->", 146, 202);
    Label6 = MakeLabel(this, "Label6", "RemoteTxt", 168, 182);
    RemoteDate = MakeEdit(this, "RemoteDate", QString::fromLatin1(UploadFileName), 168, 198, 136);
    Button8 = button("Button8", "Download", 8, 226, 100, &TFormFTP::Button8Click);
    Button9 = button("Button9", "UploadAppend", 112, 226, 100, &TFormFTP::Button9Click);
    Abort = button("Abort", "Abort", 216, 226, 88, nullptr);
    ButCloseF = button("ButCloseF", "ButCloseFTP", 312, 226, 105, &TFormFTP::ButCloseFClick);

    ftpAllDtHs = MakeMemo(this, "ftpAllDtHs", 8, 258);
    MemAllDtT = MakeMemo(this, "MemAllDtT", 216, 258);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, 344, 425, 20);

    Panel1 = new QLabel(QStringLiteral("Panel1"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setGeometry(0, 0, 425, 344);
    Panel1->hide();

    setFixedSize(425, 364);

    NMFTP1.Name = "NMFTP1";
    NMFTP1.Port = settings.FtpPort;
    NMFTP1.Passive = settings.FtpPassive;
    NMFTP1.ConnectTimeout = settings.FtpConnectTimeout;
    NMFTP1.ReplyTimeout = settings.FtpReplyTimeout;
    NMFTP1.DataTimeout = settings.FtpDataTimeout;
    // The form's buttons stay usable while an operation waits.
    NMFTP1.IdleCallback = [] { ProcessMessages(); };
    NMFTP1.OnConnect = [this] { NMFTP1Connect(); };
    NMFTP1.OnDisconnect = [this] { NMFTP1Disconnect(); };
    NMFTP1.OnConnectionFailed = [this] { NMFTP1ConnectionFailed(); };
    NMFTP1.OnConnectionRequired = [this](bool& Handled) { NMFTP1ConnectionRequired(Handled); };
    NMFTP1.OnAuthenticationNeeded = [this](bool& Handled) { NMFTP1AuthenticationNeeded(Handled); };
    NMFTP1.OnAuthenticationFailed = [this](bool& Handled) { NMFTP1AuthenticationFailed(Handled); };
    NMFTP1.OnSuccess = [this](TCmdType Code) { NMFTP1Success(Code); };
    NMFTP1.OnFailure = [this](bool& Handled, TCmdType Code) { NMFTP1Failure(Handled, Code); };
    NMFTP1.OnUnSupportedFunction = [this](TCmdType Code) { NMFTP1UnSupportedFunction(Code); };
    NMFTP1.OnPacketSent = [this] { NMFTP1PacketSent(); };
    NMFTP1.OnPacketRecvd = [this] { NMFTP1PacketRecvd(); };
    NMFTP1.OnTransactionStart = [this] { NMFTP1TransactionStart(); };
    NMFTP1.OnTransactionStop = [this] { NMFTP1TransactionStop(); };
}

// ---- actions ------------------------------------------------------------------------------------------

void TFormFTP::Button1Click() {
    if (NMFTP1.Connected()) {
        NMFTP1.Disconnect();
        return;
    }
    NMFTP1.Host = ToAnsi(Edit1->text());
    NMFTP1.UserID = ToAnsi(Edit2->text());
    SetSecret(NMFTP1.Password, Edit3->text());
    NMFTP1.Connect();
}

void TFormFTP::Button2Click() {
    const QString local = QString::fromLatin1(UploadFileName);
    if (!QFileInfo(local).isFile()) return;
    // Measured before anything is sent, so an unreadable file costs no command.
    const int64_t size = LocalFileSize(local);
    NMFTP1.Mode(MODE_BYTE);
    NMFTP1.Allocate(size);
    NMFTP1.UploadAppend(UploadFileName, UploadTarget);
}

void TFormFTP::Button3Click() { NMFTP1.ChangeDir(""); }

void TFormFTP::Button4Click() {
    const std::optional<QString> name = fApp.Seams.Dialogs.InputQuery(
        this, QStringLiteral("Create Directory"), QStringLiteral("Directory name?"), QString());
    if (name) NMFTP1.MakeDirectory(ToAnsi(*name));
}

void TFormFTP::Button5Click() {
    const std::optional<QString> name = fApp.Seams.Dialogs.InputQuery(
        this, QStringLiteral("Remove Directory"), QStringLiteral("Directory name?"), QString());
    if (name) NMFTP1.RemoveDir(ToAnsi(*name));
}

void TFormFTP::Button6Click() { fApp.Seams.Dialogs.ShowMessage(this, FromAnsi(NMFTP1.CurrentDir())); }

void TFormFTP::Button7Click() { NMFTP1.Disconnect(); }

void TFormFTP::Button8Click() {
    try {
        NMFTP1.Download(ToAnsi(RemoteDate->text()), ToAnsi(LocalDate->text()));
    } catch (const std::exception&) {
        // dropped: the status text and the boxes have told the user
    }
}

void TFormFTP::Button9Click() {
    try {
        NMFTP1.UploadAppend(ToAnsi(LocalDate->text()), ToAnsi(RemoteDate->text()));
    } catch (const std::exception&) {
        // dropped: the status text and the boxes have told the user
    }
}

void TFormFTP::ButCloseFClick() {
    Button7Click();
    CloseForm(this);
}

void TFormFTP::FormClose() {
    Button7Click();
    ProcessMessages();
}

void TFormFTP::closeEvent(QCloseEvent* Event) {
    RunHandler(fApp.Seams.Dialogs, this, [this] { FormClose(); });
    Event->accept();
}

// ---- events of NMFTP1 ---------------------------------------------------------------------------------

void TFormFTP::NMFTP1Connect() {
    NMFTP1.ChangeDir("");
    Button2Click();
}

void TFormFTP::NMFTP1Disconnect() {}

void TFormFTP::NMFTP1ConnectionFailed() {
    fApp.Seams.Dialogs.ShowInformation(this, QStringLiteral("connection failed"));
}

void TFormFTP::NMFTP1ConnectionRequired(bool&) {
    fApp.Seams.Dialogs.ShowInformation(this, QStringLiteral("connection requierd"));
}

void TFormFTP::NMFTP1AuthenticationNeeded(bool&) {
    fApp.Seams.Dialogs.ShowInformation(this, QStringLiteral("authentication needed"));
}

void TFormFTP::NMFTP1AuthenticationFailed(bool&) {
    fApp.Seams.Dialogs.ShowInformation(this, QStringLiteral("authentication failed"));
}

void TFormFTP::NMFTP1Success(TCmdType Trans_Type) {
    if (const TCmdTexts* texts = TextsOf(Trans_Type)) ShowStatus(texts->Success);
}

void TFormFTP::NMFTP1Failure(bool&, TCmdType Trans_Type) {
    if (const TCmdTexts* texts = TextsOf(Trans_Type)) ShowStatus(texts->Failure);
}

void TFormFTP::NMFTP1UnSupportedFunction(TCmdType Trans_Type) {
    if (const TCmdTexts* texts = TextsOf(Trans_Type)) ShowStatus(texts->NotSupported);
}

void TFormFTP::NMFTP1PacketSent() {
    StatusBar1->showMessage(Progress(NMFTP1.BytesSent(), NMFTP1.BytesTotal()));
}

void TFormFTP::NMFTP1PacketRecvd() {
    StatusBar1->showMessage(Progress(NMFTP1.BytesRecvd(), NMFTP1.BytesTotal()));
}

void TFormFTP::NMFTP1TransactionStart() { ShowStatus("Beginning   Data   Transfer"); }

void TFormFTP::NMFTP1TransactionStop() { ShowStatus("Data   Transfer   Complete"); }

void TFormFTP::ShowStatus(const char* Text) {
    if (Text) StatusBar1->showMessage(QString::fromLatin1(Text));
}
