// The fixture the FTP form's suites share: the portable one and each platform's.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <utility>

#include "fixture.h"
#include "support/files.h"
#include "support/ftp_servers.h"

using Texts = std::vector<std::string>;

inline const char* const Login = "tester";

// The FTP form of a fresh form set whose settings name a loopback server. With a real server the
// throw-away account's home holds the folder the default upload target points into.
class FtpForm : public FormsTest {
protected:
    virtual bool WithServer() const { return true; }

    void Configure(TRequestSettings& Settings) override {
        if (WithServer()) {
            std::filesystem::create_directory(Home());
            std::filesystem::create_directory(Home() / "127.0.0.1");
            server = std::make_unique<qmxtest::FtpServerProcess>(Home(), Login, password, "127.0.0.1");
        }
        Settings.FtpHost = "127.0.0.1";
        Settings.FtpLogin = Login;
        Settings.FtpPassword = password;
        Settings.FtpPort = server ? server->Port() : qmxtest::ClosedPort();
        Settings.FtpConnectTimeout = Settings.FtpReplyTimeout = Settings.FtpDataTimeout =
            std::chrono::seconds(5);
    }

    void SetUp() override {
        FormsTest::SetUp();
        ftp = forms->FormFTP.get();
        RecordStatus();
    }

    void TearDown() override {
        FormsTest::TearDown();  // the form's client says goodbye to the server first
        server.reset();         // terminated and waited for
    }

    std::filesystem::path Home() const { return dir.Root() / "home"; }
    std::filesystem::path Uploaded() const { return Home() / "127.0.0.1" / "xReadmeAcq.txt"; }
    std::filesystem::path Local(const char* Name) const { return Scratch() / Name; }

    // The status text after every event of the client that may set it, in order.
    void RecordStatus() {
        TNMFTP& c = ftp->NMFTP1;
        const auto record = [this] { statuses.push_back(ftp->StatusBar1->Text()); };
        const auto after = [record](std::function<void()>& Event) {
            Event = [original = Event, record] {
                original();
                record();
            };
        };
        const auto afterCode = [record](std::function<void(TCmdType)>& Event) {
            Event = [original = Event, record](TCmdType Code) {
                original(Code);
                record();
            };
        };
        after(c.OnPacketSent);
        after(c.OnPacketRecvd);
        after(c.OnTransactionStart);
        after(c.OnTransactionStop);
        afterCode(c.OnSuccess);
        afterCode(c.OnUnSupportedFunction);
        c.OnFailure = [original = c.OnFailure, record](bool& Handled, TCmdType Code) {
            original(Handled, Code);
            record();
        };
    }

    Texts TakeStatuses() { return std::exchange(statuses, {}); }

    // Every text the user could see: boxes, errors and status texts.
    Texts Shown() const {
        Texts all = dialogs.Messages;
        all.insert(all.end(), dialogs.Informations.begin(), dialogs.Informations.end());
        all.insert(all.end(), dialogs.Errors.begin(), dialogs.Errors.end());
        all.insert(all.end(), statuses.begin(), statuses.end());
        return all;
    }

    void LogOn() {
        qmxtest::Click(*ftp->Button1);
        ASSERT_TRUE(ftp->NMFTP1.Connected());
        ASSERT_EQ(dialogs.Errors, Texts{});
        TakeStatuses();
    }

    // "UpLoad" with a local file it cannot open: the error box names the file, and no command went out.
    void ExpectUpLoadStopsBeforeAnyCommand() {
        qmxtest::Click(*ftp->Button2);
        ASSERT_EQ(dialogs.Errors.size(), 1u);
        EXPECT_TRUE(dialogs.Errors[0].starts_with(std::string("Cannot open file \"xReadmeAcq.txt\": ")))
            << dialogs.Errors[0];
        EXPECT_EQ(TakeStatuses(), Texts{});
        EXPECT_TRUE(ftp->NMFTP1.Connected());
    }

    const std::string password = qmxtest::ThrowAwayPassword();
    qmxtest::ScratchDir dir;
    std::unique_ptr<qmxtest::FtpServerProcess> server;
    TFormFTP* ftp = nullptr;
    Texts statuses;
};
