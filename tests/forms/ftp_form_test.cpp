// The FTP transfer form against a real FTP server on loopback (and against servers that refuse, do not
// exist or fall silent): its controls, the log-on with its folder change and upload, the folder and file
// buttons, the boxes and status texts, and the errors that reach the user or are dropped.
#include <algorithm>

#include "ftp_form_fixture.h"

using namespace forms;

namespace {

using namespace std::chrono_literals;
using qmxtest::ReadFile;
using qmxtest::WriteFile;

// No server where the settings point.
class FtpFormOffline : public FtpForm {
protected:
    // Configure then starts no server, makes no home folders and points the client at a closed
    // port, so a connection attempt is refused.
    bool WithServer() const override { return false; }
};

// Nothing connects here: the form is read as its creation and the settings left it, before any
// button is pressed.
TEST_F(FtpFormOffline, ControlsAndConnectionSettings) {
    EXPECT_EQ(ftp->Text(), std::string("FormF"));
    EXPECT_FALSE(ftp->Showing());
    const std::vector<std::pair<ui::TButton*, const char*>> buttons = {
        {ftp->Button1, "Connetti UpLoad"}, {ftp->Button2, "UpLoad"},
        {ftp->Button3, "Rem_ChangeDir"},   {ftp->Button4, "Rem_MakeDir"},
        {ftp->Button5, "Rem_RemoveDir"},   {ftp->Button6, "Mess_CurrentDir"},
        {ftp->Button7, "Disconnetti"},     {ftp->Button8, "Download"},
        {ftp->Button9, "UploadAppend"},    {ftp->Abort, "Abort"},
        {ftp->ButCloseF, "ButCloseFTP"},
    };
    for (const auto& [button, caption] : buttons) EXPECT_EQ(button->Text(), std::string(caption));
    // Held as plain controls, so that the panel can stand in one list with the labels.
    const std::vector<std::pair<ui::TControl*, const char*>> labels = {
        {ftp->Label1, "NMFTP1.Host"}, {ftp->Label2, "NMFTP1.UserID"}, {ftp->Label3, "NMFTP1.Password"},
        {ftp->Label4, "->"},          {ftp->Label5, "LocalTxt"},      {ftp->Label6, "RemoteTxt"},
        {ftp->Panel1, "Panel1"},
    };
    for (const auto& [label, caption] : labels) EXPECT_EQ(label->Text(), std::string(caption));
    EXPECT_TRUE(!ftp->Panel1->Visible());
    EXPECT_EQ(ftp->RadioGroup1->Text(), std::string("RadioGroup1"));
    EXPECT_EQ(ftp->RadioButton1->Text(), std::string("NMFTP1.Mode(MODE_ASCII)"));
    EXPECT_EQ(ftp->RadioButton2->Text(), std::string("NMFTP1.Mode(MODE_IMAGE)"));
    EXPECT_EQ(ftp->RadioButton3->Text(), std::string("NMFTP1.Mode(MODE_BYTE)"));
    EXPECT_EQ(ftp->LocalDate->Text(), std::string("xReadmeAcq.txt"));
    EXPECT_EQ(ftp->RemoteDate->Text(), std::string("xReadmeAcq.txt"));
    EXPECT_EQ(ftp->StatusBar1->Text(), std::string());

    // The connection settings sit in hidden, masked edits.
    const std::vector<std::pair<ui::TEdit*, std::string>> edits = {
        {ftp->Edit1, "127.0.0.1"}, {ftp->Edit2, Login}, {ftp->Edit3, password}};
    for (const auto& [edit, text] : edits) {
        EXPECT_EQ(edit->Text(), std::string(text));
        EXPECT_TRUE(!edit->Visible());
        EXPECT_TRUE(edit->Masked());
    }
    EXPECT_EQ(ftp->UploadTarget, "127.0.0.1/xReadmeAcq.txt");
    // The closed port is picked at run time, so it is compared with the settings rather than with
    // a fixed number.
    EXPECT_EQ(ftp->NMFTP1.Port, app->Settings.FtpPort);
    EXPECT_FALSE(ftp->NMFTP1.Passive);
    EXPECT_EQ(ftp->NMFTP1.ReplyTimeout, 5s);
}

// One button both opens and ends the session: what a press does depends on whether the client is
// connected at that moment.
TEST_F(FtpForm, ConnettiUpLoadLogsOnChangesFolderAndUploadsThenLogsOff) {
    // CR LF, a bare LF and a byte outside ASCII: a transfer that converted line ends or recoded
    // text would change these 21 bytes and fail the comparison.
    const std::string content = "Richiesta\r\nline two\n\xE8";
    WriteFile(Local("xReadmeAcq.txt"), content);
    qmxtest::Click(*ftp->Button1);
    EXPECT_TRUE(ftp->NMFTP1.Connected());
    EXPECT_EQ(ReadFile(Uploaded()), content);
    const std::string bytes =
        std::to_string(content.size()) + std::string("   of   ") + std::to_string(content.size());
    // The exact list also fixes the order: the folder change comes first, then two plain commands,
    // then the transfer, whose progress text here reads "21   of   21".
    EXPECT_EQ(TakeStatuses(), (Texts{"ChangeDir   success", "DoCommand   success", "DoCommand   success",
                                     "Beginning   Data   Transfer", bytes, "Data   Transfer   Complete",
                                     "UploadAppend   success"}));

    // "UpLoad" again appends to the file now on the server.
    qmxtest::Click(*ftp->Button2);
    EXPECT_EQ(ReadFile(Uploaded()), content + content);

    // The second press of "Connetti UpLoad" logs off.
    qmxtest::Click(*ftp->Button1);
    EXPECT_FALSE(ftp->NMFTP1.Connected());
    EXPECT_EQ(dialogs.Errors, Texts{});
    EXPECT_EQ(dialogs.Informations, Texts{});
    // The statuses of the first press were already taken, so this searches those of the second
    // upload and the log-off, together with the boxes of the whole test.
    for (const std::string& text : Shown())
        EXPECT_FALSE(text.find(std::string(password)) != std::string::npos);
}

// A missing local file is no error and the session stays open. LogOn() of the fixture relies on
// this: it presses the same button without the file and expects a connection, no error box and
// nothing uploaded.
TEST_F(FtpForm, LogOnWithoutTheLocalFileOnlyChangesFolder) {
    qmxtest::Click(*ftp->Button1);
    EXPECT_TRUE(ftp->NMFTP1.Connected());
    EXPECT_EQ(TakeStatuses(), Texts{"ChangeDir   success"});
    EXPECT_FALSE(std::filesystem::exists(Uploaded()));
    EXPECT_EQ(Shown(), Texts{});
}

// The log-on itself succeeds here; the upload after it is refused because the target's folder does
// not exist on the server, and the form then drops the connection instead of leaving a half-done
// session.
TEST_F(FtpForm, FailedUploadAtLogOnUndoesTheLogOn) {
    ftp->UploadTarget = "no-such-folder/xReadmeAcq.txt";
    WriteFile(Local("xReadmeAcq.txt"), "x");
    qmxtest::Click(*ftp->Button1);
    EXPECT_FALSE(ftp->NMFTP1.Connected());
    ASSERT_EQ(dialogs.Errors.size(), 1u);
    EXPECT_TRUE(dialogs.Errors[0].starts_with(std::string("550 "))) << dialogs.Errors[0];
    // Only the last status is compared, since the steps before the upload report theirs too.
    EXPECT_EQ(TakeStatuses().back(), std::string("UploadAppend   failure"));
}

// LocalDate names the file in the working folder and RemoteDate the one on the server, for both
// directions. Failures show in the status text alone, which the empty error list at the end
// confirms.
TEST_F(FtpForm, DownloadAndUploadAppendUseTheTwoNamesAndDropTheirErrors) {
    LogOn();
    WriteFile(Home() / "remote.txt", "abc");
    ftp->LocalDate->SetText(std::string("local.txt"));
    ftp->RemoteDate->SetText(std::string("remote.txt"));
    qmxtest::Click(*ftp->Button8);
    EXPECT_EQ(ReadFile(Local("local.txt")), "abc");
    // This server gives no size in the default ASCII type, so the full size stays 0.
    EXPECT_EQ(TakeStatuses(), (Texts{"Beginning   Data   Transfer", "3   of   0",
                                     "Data   Transfer   Complete", "Download   success"}));
    qmxtest::Click(*ftp->Button9);
    // The upload appends, so the three bytes just downloaded are added to the same three on the
    // server.
    EXPECT_EQ(ReadFile(Home() / "remote.txt"), "abcabc");
    EXPECT_EQ(TakeStatuses().back(), std::string("UploadAppend   success"));

    // The local name still points at the good download, so the check of local.txt further down
    // proves that a failed download does not empty or replace an existing file.
    ftp->RemoteDate->SetText(std::string("missing.txt"));
    qmxtest::Click(*ftp->Button8);
    EXPECT_EQ(TakeStatuses(), Texts{"Download   failure"});
    ftp->LocalDate->SetText(std::string("missing.txt"));
    qmxtest::Click(*ftp->Button9);
    // The failure is the only status: no transfer was begun for a local file that is not there.
    EXPECT_EQ(TakeStatuses(), Texts{"UploadAppend   failure"});
    EXPECT_EQ(ReadFile(Local("local.txt")), "abc");
    EXPECT_EQ(dialogs.Errors, Texts{});
    EXPECT_TRUE(ftp->NMFTP1.Connected());
}

// The cases share one server folder and must run in this order: "make" creates the "sub" that
// "make existing" trips over, and "remove" deletes it so that "remove missing" finds nothing.
TEST_F(FtpForm, FolderButtonsReportByCommandCode) {
    LogOn();
    struct Case {
        const char* Name;
        // A pointer to the form's member, not to a button, so the table names the button and the
        // loop applies it to the form with ->*.
        ui::TButton* TFormFTP::*Button;
        // Cancel and an empty name differ: Cancel sends nothing and leaves no status, while the
        // empty name goes to the server, which answers 501 and causes two statuses.
        std::optional<std::string> Input;  // the input box's answer, nothing for Cancel
        Texts Statuses;
        const char* Error;  // start of the error box, nullptr for none
        // Whether "sub" is on the server after the case, not before it.
        bool SubExists;
    };
    const std::optional<std::string> cancel;
    const std::vector<Case> cases = {
        {"make", &TFormFTP::Button4, std::string("sub"), {"MakeDir   success"}, nullptr, true},
        {"make cancelled", &TFormFTP::Button4, cancel, {}, nullptr, true},
        {"make existing", &TFormFTP::Button4, std::string("sub"), {"MakeDir   failure"}, "550 ", true},
        {"make without a name",
         &TFormFTP::Button4,
         std::string(),
         {"MakeDir not supported by this server", "MakeDir   failure"},
         "501 ",
         true},
        {"change to the empty name", &TFormFTP::Button3, cancel, {"ChangeDir   success"}, nullptr, true},
        {"remove cancelled", &TFormFTP::Button5, cancel, {}, nullptr, true},
        {"remove", &TFormFTP::Button5, std::string("sub"), {"RemoveDir   success"}, nullptr, false},
        {"remove missing", &TFormFTP::Button5, std::string("sub"), {"RemoveDir   failure"}, "550 ", false},
        {"remove without a name",
         &TFormFTP::Button5,
         std::string(),
         {"RemoveDir not supported by this server", "RemoveDir   failure"},
         "501 ",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        dialogs.Errors.clear();
        dialogs.InputsAsked.clear();
        // Rem_ChangeDir asks for no name. An answer queued for it would stay for the next box and
        // shift the later ones by one: "remove" would then receive the Cancel meant for "remove
        // cancelled" and delete nothing.
        if (c.Button != &TFormFTP::Button3) dialogs.Inputs.push_back(c.Input);
        qmxtest::Click(*(ftp->*c.Button));
        EXPECT_EQ(TakeStatuses(), c.Statuses);
        if (c.Error) {
            ASSERT_EQ(dialogs.Errors.size(), 1u);
            EXPECT_TRUE(dialogs.Errors[0].starts_with(std::string(c.Error))) << dialogs.Errors[0];
        } else {
            EXPECT_EQ(dialogs.Errors, Texts{});
        }
        EXPECT_EQ(std::filesystem::is_directory(Home() / "sub"), c.SubExists);
        // The scripted dialogs record a question before answering it, so the caption is checked
        // for cancelled boxes too; at() throws if no box came up.
        if (c.Button == &TFormFTP::Button4) {
            EXPECT_EQ(dialogs.InputsAsked.at(0).Caption, std::string("Create Directory"));
        } else if (c.Button == &TFormFTP::Button5) {
            EXPECT_EQ(dialogs.InputsAsked.at(0).Caption, std::string("Remove Directory"));
        }
        for (const TAsked& asked : dialogs.InputsAsked) EXPECT_EQ(asked.Text, std::string("Directory name?"));
    }
    EXPECT_TRUE(ftp->NMFTP1.Connected());
}

// Four statuses come from two folder changes and two queries. The recorder notes the text after
// each event, so a query that leaves the text alone records the previous "ChangeDir   success"
// once more.
TEST_F(FtpForm, CurrentDirIsShownAndLeavesTheStatusText) {
    LogOn();
    std::filesystem::create_directory(Home() / "sub");
    // Called on the client directly, as the form's button offers no way to name a folder; the
    // form's event handlers run all the same.
    ftp->NMFTP1.ChangeDir("sub");
    qmxtest::Click(*ftp->Button6);
    qmxtest::Click(*ftp->Button3);  // the empty name takes this server back to the top
    qmxtest::Click(*ftp->Button6);
    EXPECT_EQ(dialogs.Messages, (Texts{"/sub", "/"}));
    EXPECT_EQ(TakeStatuses(), (Texts{"ChangeDir   success", "ChangeDir   success", "ChangeDir   success",
                                     "ChangeDir   success"}));
}

TEST_F(FtpForm, WrongPasswordFailsTheLogOnWithoutShowingIt) {
    // The wrong password contains the right one, so the search below finds a leak of either.
    ftp->Edit3->SetText(std::string("wrong-") + std::string(password));
    qmxtest::Click(*ftp->Button1);
    EXPECT_FALSE(ftp->NMFTP1.Connected());
    // Two boxes in this order, the cause and then the outcome; the server's own 530 reply follows
    // separately as an error.
    EXPECT_EQ(dialogs.Informations, (Texts{"authentication failed", "connection failed"}));
    ASSERT_EQ(dialogs.Errors.size(), 1u);
    EXPECT_TRUE(dialogs.Errors[0].starts_with(std::string("530 "))) << dialogs.Errors[0];
    for (const std::string& text : Shown())
        EXPECT_FALSE(text.find(std::string(password)) != std::string::npos);
}

TEST_F(FtpForm, CloseButtonAndClosingTheFormLogOff) {
    // Both ways run on the same form, so the second pass also shows that a new log-on works after
    // the first log-off.
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "ButCloseFTP" : "close");
        LogOn();
        // Shown first, or the check that the form is hidden afterwards would prove nothing.
        ftp->Show();
        if (byButton)
            qmxtest::Click(*ftp->ButCloseF);
        else
            qmxtest::UserClose(*ftp);
        EXPECT_FALSE(ftp->NMFTP1.Connected());
        EXPECT_FALSE(ftp->Showing());
        EXPECT_EQ(Shown(), Texts{});
    }
}

TEST_F(FtpFormOffline, ConnectionThatCannotBeMade) {
    struct Case {
        const char* Host;
        Texts Boxes;
    };
    // A refused connection says so in a box; a name that does not resolve ends with the error alone.
    for (const Case& c : {Case{"127.0.0.1", {"connection failed"}}, Case{"nonexistent.invalid", {}}}) {
        SCOPED_TRACE(c.Host);
        dialogs.Informations.clear();
        dialogs.Errors.clear();
        ftp->Edit1->SetText(std::string(c.Host));
        qmxtest::Click(*ftp->Button1);
        EXPECT_FALSE(ftp->NMFTP1.Connected());
        EXPECT_EQ(dialogs.Informations, c.Boxes);
        EXPECT_EQ(dialogs.Errors.size(), 1u);
    }
}

// Three patterns: buttons that show a box and an error, Download and UploadAppend that show the
// box but drop the error, and the ones that end something, which stay silent when there is nothing
// to end.
TEST_F(FtpFormOffline, EveryOperationWhileDisconnected) {
    const std::string required = std::string("connection requierd");
    const std::string notConnected = std::string("Not Connected");
    struct Case {
        const char* Name;
        ui::TButton* TFormFTP::*Button;
        // "UpLoad" depends on it: without the local file the press does nothing at all, not even
        // complain about the missing connection.
        bool LocalFile;
        Texts Boxes, Errors;
    };
    const std::vector<Case> cases = {
        {"UpLoad", &TFormFTP::Button2, true, {required}, {notConnected}},
        {"UpLoad without the local file", &TFormFTP::Button2, false, {}, {}},
        {"Rem_ChangeDir", &TFormFTP::Button3, false, {required}, {notConnected}},
        {"Rem_MakeDir", &TFormFTP::Button4, false, {required}, {notConnected}},
        {"Rem_RemoveDir", &TFormFTP::Button5, false, {required}, {notConnected}},
        {"Mess_CurrentDir", &TFormFTP::Button6, false, {required}, {notConnected}},
        {"Disconnetti", &TFormFTP::Button7, false, {}, {}},
        {"Download", &TFormFTP::Button8, true, {required}, {}},
        {"UploadAppend", &TFormFTP::Button9, true, {required}, {}},
        {"Abort", &TFormFTP::Abort, false, {}, {}},
        {"ButCloseFTP", &TFormFTP::ButCloseF, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        dialogs.Informations.clear();
        dialogs.Errors.clear();
        // The file is set up afresh for each case, as an earlier one may have left it; removing a
        // file that is not there is no error.
        if (c.LocalFile)
            WriteFile(Local("xReadmeAcq.txt"), "x");
        else
            std::filesystem::remove(Local("xReadmeAcq.txt"));
        // Queued for each case, whether its button asks or not, and cleared after the click so
        // that an unused answer cannot reach a later case's box.
        dialogs.Inputs.push_back(std::string("x"));  // the folder buttons' name
        qmxtest::Click(*(ftp->*c.Button));
        dialogs.Inputs.clear();
        EXPECT_EQ(dialogs.Informations, c.Boxes);
        EXPECT_EQ(dialogs.Errors, c.Errors);
        EXPECT_EQ(dialogs.Messages, Texts{});
    }
    EXPECT_EQ(TakeStatuses(), Texts{});
}

// A server that logs on and then says nothing more.
class FtpFormSilentServer : public FtpFormOffline {
protected:
    // Call it before the click that connects. The form already exists with the closed port from
    // the settings, so the port and the time limits are changed on the client itself; the host
    // stays the loopback address.
    void Start(std::vector<std::string> Replies, std::chrono::milliseconds ReplyTimeout) {
        silent = std::make_unique<qmxtest::ScriptedServer>(std::move(Replies));
        ftp->NMFTP1.Port = silent->Port();
        ftp->NMFTP1.ConnectTimeout = ftp->NMFTP1.ReplyTimeout = ftp->NMFTP1.DataTimeout = ReplyTimeout;
    }
    // Destroyed with the fixture, after TearDown has freed the form and its client.
    std::unique_ptr<qmxtest::ScriptedServer> silent;
};

TEST_F(FtpFormSilentServer, TimeOutsEndTheWaits) {
    Start({}, 300ms);  // no greeting
    qmxtest::Click(*ftp->Button1);
    EXPECT_FALSE(ftp->NMFTP1.Connected());
    EXPECT_EQ(dialogs.Informations, Texts{"connection failed"});
    EXPECT_EQ(dialogs.Errors.size(), 1u);
}

TEST_F(FtpFormSilentServer, ServerThatStopsAnsweringDuringTheLogOn) {
    // The three replies answer the connection, the user name and the password; the folder change
    // is the first command left without an answer, and its time-out undoes the log-on.
    Start({"220 Hello", "331 Password please", "230 Welcome"}, 300ms);
    qmxtest::Click(*ftp->Button1);  // the folder change waits in vain
    EXPECT_FALSE(ftp->NMFTP1.Connected());
    EXPECT_EQ(TakeStatuses(), Texts{"ChangeDir   failure"});
    EXPECT_EQ(dialogs.Errors.size(), 1u);
}

TEST_F(FtpFormSilentServer, ButtonsStayUsableWhileAnOperationWaits) {
    Start({"220 Hello", "331 Password please", "230 Welcome"}, 60s);  // only "Disconnetti" ends the wait
    int pressed = 0;
    // The form's own handler is copied into the lambda before being replaced, so the press is
    // counted and still disconnects.
    ftp->Button7->OnClick = [&, disconnect = ftp->Button7->OnClick] {
        ++pressed;
        disconnect();
    };
    // Clicked once the server has answered the log-on, whatever the time that takes: the click waits in
    // the event queue and comes while the folder change that follows waits for its answer.
    ftp->NMFTP1.OnConnect = [this, changeDir = ftp->NMFTP1.OnConnect] {
        // It has to be queued before the folder change starts, because that call returns only when
        // its wait is over.
        qmxtest::ClickLater(*ftp->Button7, 0ms);
        changeDir();
    };
    qmxtest::Click(*ftp->Button1);
    // The click on Button1 has returned by now, so a count of one means the queued press was
    // handled during the wait: the event queue keeps running while the client waits.
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(ftp->NMFTP1.Connected());
    EXPECT_EQ(TakeStatuses(), Texts{"ChangeDir   failure"});
    EXPECT_EQ(dialogs.Errors.size(), 1u);
}

}  // namespace

namespace {

// A server's reply reaches the error box as a short plain excerpt, whatever its size and markup.
TEST_F(FtpFormSilentServer, LongRepliesWithMarkupAreCutToAnExcerpt) {
    // A multi-line FTP reply opens with "550-" and ends at the line starting "550 ". With 1020
    // lines of over 1000 characters between them it exceeds a million bytes, and it answers the
    // folder change.
    std::string huge = "550-<a href=\"http://evil.example/\">Click here</a>\r\n";
    for (int i = 0; i < 1020; ++i) huge += " line " + std::to_string(i) + std::string(1000, 'z') + "\r\n";
    huge += "550 End";
    Start({"220 Hello", "331 Password please", "230 Welcome", huge}, 5s);
    qmxtest::Click(*ftp->Button1);
    ASSERT_EQ(dialogs.Errors.size(), 1u);
    const std::string& shown = dialogs.Errors[0];
    // The markup is kept as plain characters, and the second line begins right after the first.
    EXPECT_TRUE(shown.starts_with("550-<a href=\"http://evil.example/\">Click here</a>\r\n line 0zzz"))
        << shown;
    EXPECT_TRUE(shown.ends_with(" ...")) << shown;
    // Each line may take the full width plus two characters for its line break, and the closing "
    // ..." adds four.
    EXPECT_LE(shown.size(), ReplyExcerptLines * (ReplyExcerptWidth + 2) + 4);
    // Line breaks stand between the lines only, so there is one fewer than there are lines.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), std::ptrdiff_t(ReplyExcerptLines - 1));
}

TEST(ReplyExcerpt, ShortRepliesStayWholeLongOnesAreCut) {
    // Exactly at the limit, so one more character is enough to be cut and replaced by the mark.
    // The other cases show that control characters turn into spaces, a final line break is
    // dropped, bare LF becomes CR LF, and six lines stay whole while a seventh is cut.
    const std::string wide(ReplyExcerptWidth, 'w');
    const struct {
        std::string reply, shown;
    } cases[] = {
        {"550 No such file", "550 No such file"},
        {"550-a\r\n550 b\r\n", "550-a\r\n550 b"},
        {"550 bell\a and tab\t", "550 bell  and tab "},
        {wide + "x", wide + " ..."},
        {"1\n2\n3\n4\n5\n6\n7", "1\r\n2\r\n3\r\n4\r\n5\r\n6 ..."},
        {"1\n2\n3\n4\n5\n6", "1\r\n2\r\n3\r\n4\r\n5\r\n6"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplyExcerpt(c.reply), c.shown) << c.reply;
}

}  // namespace
