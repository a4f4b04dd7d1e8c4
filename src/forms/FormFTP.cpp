/*
 * Runs an FTP form whose buttons drive one client object, NMFTP1, and whose status bar shows what
 * that client signals back. Click handlers run inside Action, which shortens the server replies
 * that errors carry; NMFTP1's events come back to handlers that set status texts or open message
 * boxes. Connecting also uploads: Button1Click connects, and the connect event changes directory
 * and calls Button2Click. While NMFTP1 waits, its idle callback processes messages, so a second
 * handler can run before the first has returned.
 */
#include "forms/FormFTP.h"

#include <array>
#include <filesystem>
#include <optional>

#include "base/exception.h"
#include "base/utf16.h"
#include "forms/make_controls.h"
#include "ftp/error.h"
#include "platform/files.h"
#include "ui/file_name.h"

using namespace qmx;
using namespace qmx::request;
using namespace ui;
using namespace forms;

namespace {

// The local file "UpLoad" sends, in the current folder.
const char* const UploadFileName = "xReadmeAcq.txt";

// Status texts by command code: on success, on failure, and when the server does not support the command
// (reply 500 to 502). nullptr leaves the status text as it is.
struct TCmdTexts {
    const char* Success;
    const char* Failure;
    const char* NotSupported;
};
// A command code is used directly as the row index, so the rows must stay in the order of the
// codes: code 0 reads the ChangeDir row, code 15 the CurrentDir row. That last row has text only
// for an unsupported command, so a CurrentDir that succeeds or fails leaves the status bar as it
// was.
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

// The texts of a command code; nullptr for a code without texts.
const TCmdTexts* CmdTextsOf(int Code) {
    // The sign is tested before the cast, since -1 as std::size_t would be a huge number. Codes 0
    // to 15 find a row; 16 gives nullptr, and the callers then show nothing.
    return Code >= 0 && std::size_t(Code) < CmdTexts.size() ? &CmdTexts[std::size_t(Code)] : nullptr;
}

std::string Progress(int64_t Done, int64_t Total) {
    return std::to_string(Done) + "   of   " + std::to_string(Total);
}

// The size of a local file, opened and closed again; a FileError naming the file when it cannot be opened.
int64_t LocalFileSize(const std::string& Name) {
    InFile file;
    if (!file.Open(FileSystemName(Name))) throw FileError(FileError::Step::Open, Name, file.ErrorCause());
    return int64_t(file.Size());
}

TMemo* MakeMemo(TWinControl& Parent, const char* Name, int Left, int Top) {
    TMemo& memo = Parent.Add<TMemo>(Name);
    memo.SetBounds(Left, Top, 200, 80);
    TFont font = Parent.Font();
    font.Pixels = 0;
    font.Points = 7;
    memo.SetFont(font);
    return &memo;
}

}  // namespace

// Wraps a click handler so that an FtpError with a nonzero reply code leaves as an Exception
// holding the shortened reply; with code 0 the same error object is passed on. The lambda keeps a
// raw this pointer, so it must not be called after the form is gone.
std::function<void()> TFormFTP::Action(void (TFormFTP::*Click)()) {
    return [this, Click] {
        try {
            (this->*Click)();
        } catch (const qmx::ftp::FtpError& e) {
            if (e.ReplyCode() == 0) throw;
            throw Exception(ReplyExcerpt(e.what()));
        }
    };
}

TFormFTP::TFormFTP(TRequestApp& App) : TForm(App.Ui, "FormFTP"), fApp(App) {
    SetText("FormF");
    SetBorderStyle(TBorderStyle::Single);
    const TRequestSettings& settings = fApp.Settings;

    Label1 = MakeLabel(*this, "Label1", "NMFTP1.Host", 8, 8);
    Label2 = MakeLabel(*this, "Label2", "NMFTP1.UserID", 8, 32);
    Label3 = MakeLabel(*this, "Label3", "NMFTP1.Password", 8, 56);
    Edit1 = MakeEdit(*this, "Edit1", 120, 4, 180);
    Edit1->SetText(settings.FtpHost);
    Edit2 = MakeEdit(*this, "Edit2", 120, 28, 180);
    Edit2->SetText(settings.FtpLogin);
    Edit3 = MakeEdit(*this, "Edit3", 120, 52, 180);
    Edit3->SetSecret(true);
    Edit3->SetText(settings.FtpPassword);
    // The edits are hidden, but they stay the place from which Button1Click reads host, user and
    // password.
    for (TEdit* edit : {Edit1, Edit2, Edit3}) {
        edit->SetMasked(true);
        edit->Hide();
    }
    // Settled once, from the configured host: a text put into Edit1 later changes where
    // Button1Click connects, but not this target.
    UploadTarget =
        settings.FtpUploadTarget.empty() ? DefaultUploadTarget(settings.FtpHost) : settings.FtpUploadTarget;

    const auto button = [this](const char* Name, const char* Caption, int Left, int Top, int Width,
                               void (TFormFTP::*Click)()) {
        return MakeButton(*this, Name, Caption, Left, Top, Width, Click ? Action(Click) : TNotifyEvent());
    };
    Button1 = button("Button1", "Connetti UpLoad", 312, 4, 105, &TFormFTP::Button1Click);
    Button2 = button("Button2", "UpLoad", 312, 32, 105, &TFormFTP::Button2Click);
    Button7 = button("Button7", "Disconnetti", 312, 60, 105, &TFormFTP::Button7Click);
    Button6 = button("Button6", "Mess_CurrentDir", 312, 88, 105, &TFormFTP::Button6Click);
    Button5 = button("Button5", "Rem_RemoveDir", 312, 116, 105, &TFormFTP::Button5Click);
    Button4 = button("Button4", "Rem_MakeDir", 312, 144, 105, &TFormFTP::Button4Click);
    Button3 = button("Button3", "Rem_ChangeDir", 312, 172, 105, &TFormFTP::Button3Click);

    RadioGroup1 = &Add<TGroupBox>("RadioGroup1");
    RadioGroup1->SetText("RadioGroup1");
    RadioGroup1->SetBounds(8, 80, 296, 92);
    const auto radio = [this](const char* Name, const char* Caption, int Top) {
        TRadioButton& r = RadioGroup1->Add<TRadioButton>(Name);
        r.SetText(Caption);
        r.SetAutoSize(true);
        r.SetBounds(8, Top, 0, 0);
        return &r;
    };
    RadioButton1 = radio("RadioButton1", "NMFTP1.Mode(MODE_ASCII)", 20);
    RadioButton2 = radio("RadioButton2", "NMFTP1.Mode(MODE_IMAGE)", 42);
    RadioButton3 = radio("RadioButton3", "NMFTP1.Mode(MODE_BYTE)", 64);

    Label5 = MakeLabel(*this, "Label5", "LocalTxt", 8, 182);
    LocalDate = MakeEdit(*this, "LocalDate", 8, 198, 130);
    LocalDate->SetText(UploadFileName);
    Label4 = MakeLabel(*this, "Label4", "->", 146, 202);
    Label6 = MakeLabel(*this, "Label6", "RemoteTxt", 168, 182);
    RemoteDate = MakeEdit(*this, "RemoteDate", 168, 198, 136);
    RemoteDate->SetText(UploadFileName);
    Button8 = button("Button8", "Download", 8, 226, 100, &TFormFTP::Button8Click);
    Button9 = button("Button9", "UploadAppend", 112, 226, 100, &TFormFTP::Button9Click);
    Abort = button("Abort", "Abort", 216, 226, 88, nullptr);
    ButCloseF = button("ButCloseF", "ButCloseFTP", 312, 226, 105, &TFormFTP::ButCloseFClick);

    ftpAllDtHs = MakeMemo(*this, "ftpAllDtHs", 8, 258);
    MemAllDtT = MakeMemo(*this, "MemAllDtT", 216, 258);

    StatusBar1 = &Add<TStatusBar>("StatusBar1");
    StatusBar1->SetBounds(0, 344, 425, 20);

    Panel1 = &Add<TPanel>("Panel1");
    Panel1->SetText("Panel1");
    Panel1->SetBounds(0, 0, 425, 344);
    Panel1->Hide();

    SetClientSize(425, 364);
    OnClose = [this] { FormClose(); };

    // These connection settings are copied once, here; host, user and password are set by
    // Button1Click at each connect.
    NMFTP1.Name = "NMFTP1";
    NMFTP1.Port = settings.FtpPort;
    NMFTP1.Passive = settings.FtpPassive;
    NMFTP1.ConnectTimeout = settings.FtpConnectTimeout;
    NMFTP1.ReplyTimeout = settings.FtpReplyTimeout;
    NMFTP1.DataTimeout = settings.FtpDataTimeout;
    // The form's buttons stay usable while an operation waits.
    NMFTP1.IdleCallback = [this] { fApp.Ui.ProcessMessages(); };
    // The callbacks capture this and rely on the form being alive when they run. The handlers that
    // receive Handled leave it unchanged, so NMFTP1 gets back the value it passed.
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
    // The button is a toggle: on an open connection it disconnects and stops there, so connecting
    // again takes a second click.
    if (NMFTP1.Connected()) {
        NMFTP1.Disconnect();
        return;
    }
    NMFTP1.Host = Edit1->Text();
    NMFTP1.UserID = Edit2->Text();
    NMFTP1.Password = Edit3->Text();
    NMFTP1.Connect();
}

// Sends the fixed local file to UploadTarget, both from its button and after a connect event. If
// there is no such regular file it returns quietly; one that cannot be opened throws from
// LocalFileSize. Mode and Allocate come before UploadAppend because they prepare the transfer that
// follows.
void TFormFTP::Button2Click() {
    std::error_code error;
    if (!std::filesystem::is_regular_file(qmx::NativePath(FileSystemName(UploadFileName)), error)) return;
    // Measured before anything is sent, so an unreadable file costs no command.
    const int64_t size = LocalFileSize(UploadFileName);
    NMFTP1.Mode(MODE_BYTE);
    NMFTP1.Allocate(size);
    NMFTP1.UploadAppend(UploadFileName, UploadTarget);
}

void TFormFTP::Button3Click() { NMFTP1.ChangeDir(""); }

void TFormFTP::Button4Click() {
    const std::optional<std::string> name =
        fApp.Ui.InputQuery(this, "Create Directory", "Directory name?", "");
    if (name) NMFTP1.MakeDirectory(*name);
}

void TFormFTP::Button5Click() {
    const std::optional<std::string> name =
        fApp.Ui.InputQuery(this, "Remove Directory", "Directory name?", "");
    if (name) NMFTP1.RemoveDir(*name);
}

void TFormFTP::Button6Click() { fApp.Ui.ShowMessage(this, ReplyExcerpt(NMFTP1.CurrentDir())); }

void TFormFTP::Button7Click() { NMFTP1.Disconnect(); }

void TFormFTP::Button8Click() {
    // This catch sits inside the one in Action, so exceptions derived from std::exception end here
    // and never become Action's shortened message; Button9Click does the same.
    try {
        NMFTP1.Download(RemoteDate->Text(), LocalDate->Text());
    } catch (const std::exception&) {
        // dropped: the status text and the boxes have told the user
    }
}

void TFormFTP::Button9Click() {
    try {
        NMFTP1.UploadAppend(LocalDate->Text(), RemoteDate->Text());
    } catch (const std::exception&) {
        // dropped: the status text and the boxes have told the user
    }
}

// Close leads through OnClose to FormClose, which disconnects again, so Disconnect has to accept a
// call on a connection already ended.
void TFormFTP::ButCloseFClick() {
    Button7Click();
    Close();
}

void TFormFTP::FormClose() {
    Button7Click();
    fApp.Ui.ProcessMessages();
}

// ---- events of NMFTP1 ---------------------------------------------------------------------------------

void TFormFTP::NMFTP1Connect() {
    // The directory change comes first, so an exception from it prevents the upload. Button2Click
    // is called directly, not through its Action wrapper, so an FtpError leaves this handler with
    // its original type.
    NMFTP1.ChangeDir("");
    Button2Click();
}

void TFormFTP::NMFTP1Disconnect() {}

void TFormFTP::NMFTP1ConnectionFailed() { fApp.Ui.ShowInformation(this, ("connection failed")); }

void TFormFTP::NMFTP1ConnectionRequired(bool&) { fApp.Ui.ShowInformation(this, ("connection requierd")); }

void TFormFTP::NMFTP1AuthenticationNeeded(bool&) { fApp.Ui.ShowInformation(this, ("authentication needed")); }

void TFormFTP::NMFTP1AuthenticationFailed(bool&) { fApp.Ui.ShowInformation(this, ("authentication failed")); }

void TFormFTP::NMFTP1Success(TCmdType Trans_Type) {
    if (const TCmdTexts* texts = CmdTextsOf(Trans_Type)) ShowStatus(texts->Success);
}

void TFormFTP::NMFTP1Failure(bool&, TCmdType Trans_Type) {
    if (const TCmdTexts* texts = CmdTextsOf(Trans_Type)) ShowStatus(texts->Failure);
}

void TFormFTP::NMFTP1UnSupportedFunction(TCmdType Trans_Type) {
    if (const TCmdTexts* texts = CmdTextsOf(Trans_Type)) ShowStatus(texts->NotSupported);
}

// Writes to the same status bar as ShowStatus, so the latest event wins: 512 of 2048 bytes sent
// reads "512   of   2048" until another text replaces it.
void TFormFTP::NMFTP1PacketSent() { StatusBar1->SetText(Progress(NMFTP1.BytesSent(), NMFTP1.BytesTotal())); }

void TFormFTP::NMFTP1PacketRecvd() {
    StatusBar1->SetText(Progress(NMFTP1.BytesRecvd(), NMFTP1.BytesTotal()));
}

void TFormFTP::NMFTP1TransactionStart() { ShowStatus("Beginning   Data   Transfer"); }

void TFormFTP::NMFTP1TransactionStop() { ShowStatus("Data   Transfer   Complete"); }

void TFormFTP::ShowStatus(const char* Text) {
    if (Text) StatusBar1->SetText(Text);
}

// Makes one pass over the reply, bounding the lines and the bytes per line, and notes in cut
// whether text was dropped. "250 ok\r\n" becomes "250 ok": the CR is skipped, the line end is
// trimmed again and, with nothing dropped, no " ..." follows.
std::string forms::ReplyExcerpt(const std::string& Reply) {
    std::string out;
    std::size_t lines = 0, width = 0;
    bool cut = false;
    for (std::size_t i = 0; i < Reply.size(); ++i) {
        const char c = Reply[i];
        // Only a CR before an LF is skipped, so it takes no width; a lone CR falls through and
        // becomes a space.
        if (c == '\r' && i + 1 < Reply.size() && Reply[i + 1] == '\n') continue;
        if (c == '\n') {
            // Counts finished lines; whether anything follows the last permitted line end decides
            // cut. With a limit of 3, "a\nb\nc\n" is complete but "a\nb\nc\nd" is cut.
            if (++lines == ReplyExcerptLines) {
                cut = i + 1 < Reply.size();
                break;
            }
            out += "\r\n";
            width = 0;
            continue;
        }
        // Width counts bytes. The loop goes on rather than ending, so that the next LF resets
        // width and later lines still appear.
        if (width == ReplyExcerptWidth) {
            // The rest of an over-long line is left out.
            cut = true;
            continue;
        }
        // The cast matters where char is signed: byte 0xC3 would be -61, less than 0x20, and
        // non-ASCII text would turn into spaces.
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
        ++width;
    }
    while (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
    // Added after the trailing line ends are trimmed, so the mark stands on the last line kept.
    if (cut) out += " ...";
    return out;
}
