// The FTP transfer form: a small FTP client window. "Connetti UpLoad" logs on to the maker's server and
// appends the local "xReadmeAcq.txt" to the upload target; further buttons manage server folders and move
// files. The form only drives NMFTP1 and turns its events into boxes and status texts.
//
// On the request path it is never shown: its two memos serve the submission as text buffers, and the
// submission closes it at its end.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "forms/app_context.h"
#include "ftp/nmftp.h"
#include "ui/form.h"

namespace forms {

// A server's reply as a box shows it: at most ReplyExcerptLines lines of at most ReplyExcerptWidth
// characters, control characters other than the line breaks turned into blanks, "..." where it was cut.
inline constexpr std::size_t ReplyExcerptLines = 6;
inline constexpr std::size_t ReplyExcerptWidth = 160;
std::string ReplyExcerpt(const std::string& Reply);

}  // namespace forms

class TFormFTP : public ui::TForm {
public:
    explicit TFormFTP(forms::TRequestApp& App);

    // Button and form actions. Each runs inside the form's event boundary when its button is clicked.
    // Closing the form by any way runs FormClose; the form then stays hidden until the program ends.
    void Button1Click();  // "Connetti UpLoad": log on (which uploads), or log off when connected
    void Button2Click();  // "UpLoad"
    void Button3Click();  // "Rem_ChangeDir"
    void Button4Click();  // "Rem_MakeDir"
    void Button5Click();  // "Rem_RemoveDir"
    void Button6Click();  // "Mess_CurrentDir"
    void Button7Click();  // "Disconnetti"
    void Button8Click();  // "Download"
    void Button9Click();  // "UploadAppend"
    void ButCloseFClick();
    void FormClose();

    // Events of NMFTP1.
    void NMFTP1Connect();
    void NMFTP1Disconnect();
    void NMFTP1ConnectionFailed();
    void NMFTP1ConnectionRequired(bool& Handled);
    void NMFTP1AuthenticationNeeded(bool& Handled);
    void NMFTP1AuthenticationFailed(bool& Handled);
    void NMFTP1Success(TCmdType Trans_Type);
    void NMFTP1Failure(bool& Handled, TCmdType Trans_Type);
    void NMFTP1UnSupportedFunction(TCmdType Trans_Type);
    void NMFTP1PacketSent();
    void NMFTP1PacketRecvd();
    void NMFTP1TransactionStart();
    void NMFTP1TransactionStop();

    // The remote file "UpLoad" appends to.
    std::string UploadTarget;

    // Controls, named as on the form.
    ui::TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    ui::TEdit *Edit1, *Edit2, *Edit3;  // host, login, password: hidden and masked
    ui::TButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7, *Button8, *Button9;
    ui::TButton *Abort, *ButCloseF;
    ui::TGroupBox* RadioGroup1;
    ui::TRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    ui::TEdit *LocalDate, *RemoteDate;
    ui::TMemo* ftpAllDtHs;
    ui::TMemo* MemAllDtT;
    ui::TStatusBar* StatusBar1;
    ui::TPanel* Panel1;
    TNMFTP NMFTP1;

private:
    void ShowStatus(const char* Text);
    // A button's handler; a server's reply it fails with reaches the error box as a short excerpt.
    std::function<void()> Action(void (TFormFTP::*Click)());

    forms::TRequestApp& fApp;
};
