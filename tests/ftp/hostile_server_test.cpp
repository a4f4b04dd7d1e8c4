// The client against servers that misbehave or fail: garbage, endless or huge lines, replies that never
// end, a server that drips its bytes, connections dropped in the middle of a reply or a transfer, a
// real server killed in the middle of an upload. Every case ends with an error within the time-outs,
// the connection closed, and no local file changed or presented as complete.
#include "hostile_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ftp/nmftp.h"
#include "support/files.h"
#include "support/ftp_servers.h"

using namespace std::chrono_literals;
using qmx::ftp::FtpError;
using qmxtest::Step;

namespace {

Step Say(std::string Text) { return {Step::Say, std::move(Text)}; }
Step Drip(std::string Text, std::chrono::milliseconds Interval) {
    return {Step::Drip, std::move(Text), Interval};
}
Step Repeat(std::string Text, std::chrono::milliseconds Interval = 0ms) {
    return {Step::Repeat, std::move(Text), Interval};
}
Step DataSay(std::string Text) { return {Step::DataSay, std::move(Text)}; }
Step DataRead(std::size_t Bytes) { return {Step::DataRead, std::string(Bytes, '.')}; }
Step Pause(std::chrono::milliseconds Interval) { return {Step::Pause, {}, Interval}; }
const Step Await{Step::Await, {}};
const Step DataDrain{Step::DataDrain, {}};
const Step Passive{Step::Passive, {}};
const Step AcceptData{Step::AcceptData, {}};
const Step DataHangup{Step::DataHangup, {}};
const Step Hangup{Step::Hangup, {}};

std::string Times(const std::string& Text, int Count) {
    std::string Out;
    while (Count-- > 0) Out += Text;
    return Out;
}

std::vector<Step> Then(std::vector<Step> A, const std::vector<Step>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// Greeting and log-on without a password.
const std::vector<Step> LogOn{Say("220 Hello\r\n"), Await, Say("230 Welcome\r\n")};

using qmxtest::ReadFile;

// The message of the FtpError that Operation ends with, or a note that it ended without one.
template <class Operation>
std::string ErrorOf(Operation&& Run) {
    try {
        Run();
    } catch (const FtpError& E) {
        return E.what();
    }
    return "(no error)";
}

class HostileServerTest : public ::testing::Test {
protected:
    HostileServerTest() {
        Client.Host = "127.0.0.1";
        Client.UserID = "tester";
        Client.Passive = true;
        Client.ConnectTimeout = Client.ReplyTimeout = Client.DataTimeout = 300ms;
    }
    void Start(std::vector<Step> Script) {
        Server = std::make_unique<qmxtest::HostileServer>(std::move(Script));
        Client.Port = Server->Port();
    }
    // The files of the folder: a failed transfer must leave no partial file behind.
    std::vector<std::string> Files() const {
        std::vector<std::string> Names;
        for (const auto& E : std::filesystem::directory_iterator(Dir.Root()))
            Names.push_back(E.path().filename().string());
        return Names;
    }

    qmxtest::ScratchDir Dir;
    TNMFTP Client;
    std::unique_ptr<qmxtest::HostileServer> Server;
};

TEST_F(HostileServerTest, LogOnFailsOnEveryBrokenReply) {
    const std::string Huge = "220 " + std::string(100000, 'x') + "\r\n";
    const char Binary[] = "\x16\x03\x01\x02\0garbage\r\n";
    const struct {
        const char* Name;
        std::vector<Step> Script;
        const char* Error;  // a part of the message
    } Cases[] = {
        {"garbage", {Say(std::string(Binary, sizeof Binary - 1))}, "Invalid reply from the server"},
        {"huge line", {Say(Huge)}, "too long"},
        {"endless line", {Say("220 "), Repeat(std::string(4096, 'x'))}, "too long"},
        // Lines in batches, so the limit is reached well within the time-out even where each send is slow.
        {"multi-line reply without end",
         {Say("220-Welcome\r\n"), Repeat(Times("220-more\r\n", 64))},
         "too long"},
        {"slow multi-line reply without end",
         {Say("220-Welcome\r\n"), Repeat("more\r\n", 50ms)},
         "Timed out"},
        {"one byte a second", {Drip("220 Hello\r\n", 1000ms)}, "Timed out"},
        {"preliminary replies without end",
         {Say("220 Hello\r\n"), Await, Repeat("150 Wait\r\n", 50ms)},
         "Timed out"},
        {"dropped in the greeting", {Say("220 Hel"), Hangup}, "Connection closed by the server"},
        {"dropped in a multi-line reply", {Say("220-Welcome\r\n to\r\n"), Hangup}, "Connection closed"},
        {"dropped after the user name", {Say("220 Hello\r\n"), Await, Hangup}, "Connection closed"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Start(C.Script);
        const std::string Message = ErrorOf([&] { Client.Connect(); });
        EXPECT_NE(Message.find(C.Error), std::string::npos) << Message;
        EXPECT_FALSE(Client.Connected());
        Server.reset();
    }
}

TEST_F(HostileServerTest, DownloadCutShortLeavesTheLocalFileAsItWas) {
    const auto Local = Dir.Root() / "local.txt";
    qmxtest::WriteFile(Local, "the old contents");
    const std::vector<Step> Retrieve{Await,
                                     Say("213 100000\r\n"),
                                     Await,
                                     Passive,
                                     Await,
                                     AcceptData,
                                     Say("150 Opening\r\n"),
                                     DataSay(std::string(40000, 'd'))};
    const struct {
        const char* Name;
        std::vector<Step> End;
    } Cases[] = {
        {"control and data dropped", {Hangup}},
        {"data dropped, transfer reported aborted",
         {DataHangup, Say("426 Connection closed; transfer aborted\r\n")}},
        {"data stalls", {}},
        {"data dropped, no final reply", {DataHangup}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Start(Then(Then(LogOn, Retrieve), C.End));
        Client.Connect();
        EXPECT_THROW(Client.Download("remote.txt", Local.string()), FtpError);
        EXPECT_EQ(ReadFile(Local), "the old contents");
        EXPECT_EQ(Files(), std::vector<std::string>{"local.txt"});  // no partial file left behind
        Client.Disconnect();
        Server.reset();
    }
}

TEST_F(HostileServerTest, DownloadAnsweredWithoutADataConnectionIsAFailure) {
    // "226" (or any final reply) straight after RETR, no preliminary reply and no data connection:
    // nothing was received, so nothing may replace or create the local file.
    const auto Local = Dir.Root() / "local.txt";
    for (const char* Final : {"226 Transfer complete\r\n", "250 Done\r\n"}) {
        for (const bool Existing : {true, false}) {
            SCOPED_TRACE(std::string(Final) + (Existing ? " over an existing file" : " to a new name"));
            std::filesystem::remove(Local);
            if (Existing) qmxtest::WriteFile(Local, "the old contents");
            Start(Then(LogOn, {Await, Say("213 5\r\n"), Await, Passive, Await, Say(Final)}));
            Client.Connect();
            const std::string Message = ErrorOf([&] { Client.Download("remote.txt", Local.string()); });
            EXPECT_EQ(Message, "No file received: the server answered RETR with " +
                                   std::string(Final).substr(0, std::string(Final).size() - 2));
            if (Existing) {
                EXPECT_EQ(ReadFile(Local), "the old contents");
            }
            EXPECT_EQ(Files(), Existing ? std::vector<std::string>{"local.txt"} : std::vector<std::string>{});
            Client.Disconnect();
            Server.reset();
        }
    }
}

TEST_F(HostileServerTest, UploadAnsweredWithoutADataConnectionIsAFailure) {
    const auto Local = Dir.Root() / "upload.txt";
    qmxtest::WriteFile(Local, "a request");
    for (const char* Final : {"226 Transfer complete\r\n", "250 Done\r\n"}) {
        SCOPED_TRACE(Final);
        Start(Then(LogOn, {Await, Passive, Await, Say(Final)}));
        Client.Connect();
        const std::string Message = ErrorOf([&] { Client.UploadAppend(Local.string(), "remote.txt"); });
        EXPECT_EQ(Message, "No file sent: the server answered APPE with " +
                               std::string(Final).substr(0, std::string(Final).size() - 2));
        EXPECT_EQ(ReadFile(Local), "a request");
        Client.Disconnect();
        Server.reset();
    }
}

TEST_F(HostileServerTest, UploadCutShortIsReportedAndTheLocalFileIsUntouched) {
    const auto Local = Dir.Root() / "upload.bin";
    const std::string Contents(4 << 20, 'u');  // far more than the socket buffers hold
    qmxtest::WriteFile(Local, Contents);
    const std::vector<Step> Store{Await,           Passive, Await, AcceptData, Say("150 Opening\r\n"),
                                  DataRead(100000)};
    const struct {
        const char* Name;
        std::vector<Step> End;
    } Cases[] = {
        {"control and data dropped", {Hangup}},
        {"data dropped, transfer reported aborted",
         {DataHangup, Say("426 Connection closed; transfer aborted\r\n")}},
        {"server stops reading", {}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Start(Then(Then(LogOn, Store), C.End));
        Client.Connect();
        EXPECT_THROW(Client.UploadAppend(Local.string(), "remote.bin"), FtpError);
        EXPECT_EQ(ReadFile(Local), Contents);
        Client.Disconnect();
        Server.reset();
    }
}

// A real server, killed while the file is on its way.
TEST_F(HostileServerTest, ServerKilledMidUploadEndsTheUploadWithAnError) {
    const std::string Password = qmxtest::ThrowAwayPassword();
    std::filesystem::create_directory(Dir.Root() / "home");
    auto Real = std::make_unique<qmxtest::FtpServerProcess>(Dir.Root() / "home", Client.UserID, Password);
    Client.Port = Real->Port();
    Client.Password = Password;
    Client.Passive = false;
    Client.ConnectTimeout = Client.ReplyTimeout = Client.DataTimeout = 5s;
    const auto Local = Dir.Root() / "upload.bin";
    const std::string Contents(16 << 20, 'k');
    qmxtest::WriteFile(Local, Contents);
    Client.Connect();
    Client.OnPacketSent = [&] {
        if (Real && Client.BytesSent() >= (1 << 20)) Real.reset();  // terminated and waited for
    };
    bool Disconnected = false;
    Client.OnDisconnect = [&] { Disconnected = true; };
    EXPECT_THROW(Client.UploadAppend(Local.string(), "upload.bin"), FtpError);
    EXPECT_TRUE(Disconnected);
    EXPECT_FALSE(Client.Connected());
    EXPECT_LT(Client.BytesSent(), int64_t(Contents.size()));
    EXPECT_EQ(ReadFile(Local), Contents);
}

// Closing the data connection normally would tell the server the file is complete: an upload broken off
// here sends ABOR and resets the data connection instead.
TEST_F(HostileServerTest, UploadBrokenOffLocallySendsAborAndResetsTheDataConnection) {
    Client.ConnectTimeout = Client.ReplyTimeout = Client.DataTimeout = 5s;  // every reply comes: no time-out
    const auto Big = Dir.Root() / "upload.bin";
    qmxtest::WriteFile(Big, std::string(4 << 20, 'u'));
    const std::vector<Step> Store{Await,     Passive, Await, AcceptData, Say("150 Opening\r\n"),
                                  DataDrain, Await};
    struct Case {
        const char* Name;
        std::string Local;
        std::function<void()> OnPacketSent;
        const char* Error;
        bool StaysConnected;
    };
    const std::vector<Case> Cases = {
        {"read error", qmxtest::UnreadableFile(), nullptr, "Cannot read file", true},
        {"abort", Big.string(), [this] { Client.Disconnect(); }, "Aborted", false},
        {"failing progress handler", Big.string(), [] { throw std::runtime_error("handler failed"); },
         "handler failed", false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        if (C.Local.empty()) continue;  // no unreadable file on this system
        Start(
            Then(Then(LogOn, Store), {Await, Say("426 Transfer aborted\r\n226 ABOR done\r\n200 NOOP ok\r\n"),
                                      Await, Say("257 \"/\"\r\n")}));
        Client.Connect();
        Client.OnPacketSent = C.OnPacketSent;
        std::string Message = "(no error)";
        try {
            Client.UploadAppend(C.Local, "remote.bin");
        } catch (const std::exception& E) {
            Message = E.what();
        }
        EXPECT_NE(Message.find(C.Error), std::string::npos) << Message;
        EXPECT_EQ(Client.Connected(), C.StaysConnected);
        if (C.StaysConnected) {
            EXPECT_EQ(Client.CurrentDir(), "/");  // the replies are still in step
        }
        Client.OnPacketSent = nullptr;
        Client.Disconnect();
        // The server saw the reset, then ABOR (which the client sent first; the server reads it later).
        for (int i = 0; i < 200 && Server->StepsDone() < int(LogOn.size() + Store.size()); ++i)
            std::this_thread::sleep_for(10ms);
        const std::vector<std::string> Seen = Server->Seen();
        EXPECT_EQ(
            std::vector<std::string>(Seen.begin() + 1, Seen.begin() + std::min<std::size_t>(Seen.size(), 5)),
            (std::vector<std::string>{"PASV", "APPE remote.bin", "data reset", "ABOR"}));
        Server.reset();
    }
}

// The form's "Busy" box for a click during a wait is opened inside the idle callback and runs its own
// event loop: the wait must still end at its deadline, not when the box closes.
TEST_F(HostileServerTest, LongIdleCallbackKeepsTheWaitsDeadline) {
    Client.ReplyTimeout = 500ms;
    const struct {
        const char* Name;
        std::vector<Step> Answer;
        const char* Error;
    } Cases[] = {
        {"reply after the deadline",
         {Await, Pause(800ms), Say("250 OK\r\n")},
         "Timed out waiting for the server"},
        {"reply in time", {Await, Pause(100ms), Say("250 OK\r\n")}, "(no error)"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Start(Then(LogOn, C.Answer));
        Client.Connect();
        const int Steps = int(LogOn.size() + C.Answer.size());
        bool Boxed = false;
        Client.IdleCallback = [&] {
            if (std::exchange(Boxed, true)) return;
            EXPECT_EQ(ErrorOf([&] { Client.CurrentDir(); }), "Busy");
            // The box stays up until the server has answered and the deadline has passed.
            while (Server->StepsDone() < Steps) std::this_thread::sleep_for(10ms);
            std::this_thread::sleep_for(Client.ReplyTimeout + 200ms);
        };
        EXPECT_EQ(ErrorOf([&] { Client.ChangeDir("x"); }), C.Error);
        EXPECT_TRUE(Boxed);
        Client.IdleCallback = nullptr;
        Client.Disconnect();
        Server.reset();
    }
}

}  // namespace
