#include "ftp/nmftp.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"
#include "support/ftp_servers.h"

using qmx::ftp::FtpError;
using namespace std::chrono_literals;

namespace {

using qmxtest::ReadFile;

using qmxtest::WriteFile;

// Every event of a client, in order, as short texts ("Success 10", "Failure 1"); runs of progress events
// are kept as one entry.
struct EventLog {
    std::vector<std::string> Events;
    bool HandleFailure = false;
    bool HandleConnectionRequired = false;

    void Add(const std::string& Event) {
        if (Event.rfind("Packet", 0) == 0 && !Events.empty() && Events.back() == Event) return;
        Events.push_back(Event);
    }
    void Attach(TNMFTP& C) {
        C.OnConnect = [this] { Add("Connect"); };
        C.OnDisconnect = [this] { Add("Disconnect"); };
        C.OnConnectionFailed = [this] { Add("ConnectionFailed"); };
        C.OnConnectionRequired = [this](bool& Handled) {
            Add("ConnectionRequired");
            Handled = HandleConnectionRequired;
        };
        C.OnAuthenticationNeeded = [this](bool&) { Add("AuthenticationNeeded"); };
        C.OnAuthenticationFailed = [this](bool&) { Add("AuthenticationFailed"); };
        C.OnSuccess = [this](TCmdType Code) { Add("Success " + std::to_string(Code)); };
        C.OnFailure = [this](bool& Handled, TCmdType Code) {
            Add("Failure " + std::to_string(Code));
            Handled = HandleFailure;
        };
        C.OnUnSupportedFunction = [this](TCmdType Code) { Add("UnSupported " + std::to_string(Code)); };
        C.OnPacketSent = [this] { Add("PacketSent"); };
        C.OnPacketRecvd = [this] { Add("PacketRecvd"); };
        C.OnTransactionStart = [this] { Add("TransactionStart"); };
        C.OnTransactionStop = [this] { Add("TransactionStop"); };
    }
    std::vector<std::string> Take() { return std::exchange(Events, {}); }
};

using Events = std::vector<std::string>;

// The message and reply code of the FtpError that Operation ends with.
std::pair<std::string, int> ErrorOf(const std::function<void()>& Operation) {
    try {
        Operation();
    } catch (const FtpError& E) {
        return {E.what(), E.ReplyCode()};
    }
    ADD_FAILURE() << "no FtpError";
    return {};
}

// A client with short time-outs and an event log, for any server.
class ClientTest : public ::testing::Test {
protected:
    ClientTest() {
        Client.Host = "127.0.0.1";
        Client.UserID = "tester";
        Client.ConnectTimeout = Client.ReplyTimeout = Client.DataTimeout = 5s;
        Client.IdleCallback = [this] { ++IdleCalls; };
        Log.Attach(Client);
    }
    TNMFTP Client;
    EventLog Log;
    int IdleCalls = 0;
};

// A real FTP server with a fresh folder of its own for each test.
class ServerTest : public ClientTest {
protected:
    void SetUp() override {
        Client.Password = ThrowAwayPassword;
        std::filesystem::create_directory(Home());
        std::filesystem::create_directory(Local());
        Server = std::make_unique<qmxtest::FtpServerProcess>(Home(), Client.UserID, ThrowAwayPassword,
                                                             Client.Host);
        Client.Port = Server->Port();
    }
    void TearDown() override {
        Client.Disconnect();
        Server.reset();  // terminated and waited for
    }
    std::filesystem::path Home() const { return Dir.Root() / "home"; }
    std::filesystem::path Local() const { return Dir.Root() / "local"; }
    void LogOn() {
        Client.Connect();
        ASSERT_TRUE(Client.Connected());
        Log.Take();
    }

    const std::string ThrowAwayPassword = qmxtest::ThrowAwayPassword();
    qmxtest::ScratchDir Dir;
    std::unique_ptr<qmxtest::FtpServerProcess> Server;
};

TEST_F(ServerTest, LogsOnAndOff) {
    Client.Host = "localhost";  // resolved by name; an address where nothing listens is skipped
    Client.Connect();
    EXPECT_TRUE(Client.Connected());
    Client.Connect();  // already open: nothing happens
    EXPECT_EQ(Client.CurrentDir(), "/");
    Client.Disconnect();
    EXPECT_FALSE(Client.Connected());
    Client.Disconnect();  // already closed: nothing happens
    EXPECT_EQ(Log.Take(), (Events{"Connect", "Success 15", "Disconnect"}));
}

TEST_F(ServerTest, ManagesFolders) {
    LogOn();
    Client.MakeDirectory("sub");
    Client.ChangeDir("sub");
    EXPECT_EQ(Client.CurrentDir(), "/sub");
    Client.MakeDirectory("say \"cheese\"");
    Client.ChangeDir("say \"cheese\"");
    EXPECT_EQ(Client.CurrentDir(), "/sub/say \"cheese\"");
    Client.ChangeDir("/");
    Client.RemoveDir("sub/say \"cheese\"");
    EXPECT_TRUE(std::filesystem::is_directory(Home() / "sub"));
    EXPECT_FALSE(std::filesystem::exists(Home() / "sub" / "say \"cheese\""));
    EXPECT_EQ(Log.Take(), (Events{"Success 1", "Success 0", "Success 15", "Success 1", "Success 0",
                                  "Success 15", "Success 0", "Success 3"}));
}

TEST_F(ServerTest, LogOnRunsTheConnectHandlerAndAnErrorThereClosesTheConnection) {
    // The form changes folder and uploads from OnConnect; when that fails, the log-on is undone.
    Client.OnConnect = [this] { Client.ChangeDir("no-such-folder"); };
    const auto [Message, Code] = ErrorOf([this] { Client.Connect(); });
    EXPECT_EQ(Code, 550);
    EXPECT_FALSE(Client.Connected());
    EXPECT_EQ(Log.Take(), (Events{"Failure 0", "Disconnect"}));
}

struct DataConnection {
    bool Passive;
    const char* Address;
};

// Without it the test framework prints the parameter's raw bytes, padding included.
void PrintTo(const DataConnection& C, std::ostream* Out) {
    *Out << (C.Passive ? "passive, " : "active, ") << C.Address;
}

class TransferTest : public ServerTest, public ::testing::WithParamInterface<DataConnection> {
protected:
    void SetUp() override {
        if (std::string(GetParam().Address) == "::1" && !qmxtest::HasIpv6Loopback())
            GTEST_SKIP() << "no IPv6 loopback on this machine";
        Client.Host = GetParam().Address;
        Client.Passive = GetParam().Passive;
        ServerTest::SetUp();
    }
};

TEST_P(TransferTest, AppendsAndDownloads) {
    LogOn();
    // Every byte value, line ends of both kinds, and more than one network chunk.
    std::string Content;
    for (int i = 0; i < 40000; ++i) Content += char(i * 7 % 256);
    Content += "\r\nlast\n";
    WriteFile(Local() / "xReadmeAcq.txt", Content);

    Client.Mode(MODE_BYTE);
    Client.Allocate(int64_t(Content.size()));
    Client.UploadAppend((Local() / "xReadmeAcq.txt").string(), "");  // empty: the local name
    EXPECT_EQ(ReadFile(Home() / "xReadmeAcq.txt"), Content);
    EXPECT_EQ(Client.BytesSent(), int64_t(Content.size()));
    EXPECT_EQ(Client.BytesTotal(), int64_t(Content.size()));
    EXPECT_EQ(Log.Take(), (Events{"Success 14", "Success 14", "TransactionStart", "PacketSent",
                                  "TransactionStop", "Success 10"}));

    Client.UploadAppend((Local() / "xReadmeAcq.txt").string(), "xReadmeAcq.txt");
    EXPECT_EQ(ReadFile(Home() / "xReadmeAcq.txt"), Content + Content);

    Client.Download("xReadmeAcq.txt", (Local() / "copy.txt").string());
    EXPECT_EQ(ReadFile(Local() / "copy.txt"), Content + Content);
    EXPECT_EQ(Client.BytesRecvd(), int64_t(2 * Content.size()));
    EXPECT_EQ(Client.BytesTotal(), int64_t(2 * Content.size()));
    Log.Take();

    // An empty file travels too, and replaces a local file of the same name.
    WriteFile(Home() / "empty.txt", "");
    WriteFile(Local() / "empty.txt", "old");
    Client.Download("empty.txt", (Local() / "empty.txt").string());
    EXPECT_EQ(ReadFile(Local() / "empty.txt"), "");
    EXPECT_EQ(Log.Take(), (Events{"TransactionStart", "TransactionStop", "Success 8"}));
}

// PORT and PASV over IPv4, EPRT and EPSV over IPv6.
INSTANTIATE_TEST_SUITE_P(DataConnections, TransferTest,
                         ::testing::Values(DataConnection{false, "127.0.0.1"},
                                           DataConnection{true, "127.0.0.1"}, DataConnection{false, "::1"},
                                           DataConnection{true, "::1"}),
                         [](const auto& Info) {
                             return std::string(Info.param.Passive ? "Passive" : "Active") +
                                    (Info.param.Address[0] == ':' ? "Ipv6" : "Ipv4");
                         });

TEST_F(ServerTest, FailedDownloadLeavesTheLocalFileAlone) {
    LogOn();
    WriteFile(Local() / "keep.txt", "precious");
    const auto [Message, Code] =
        ErrorOf([this] { Client.Download("missing.txt", (Local() / "keep.txt").string()); });
    EXPECT_EQ(Code, 550);
    EXPECT_EQ(Message.substr(0, 4), "550 ");
    EXPECT_EQ(ReadFile(Local() / "keep.txt"), "precious");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Local()), {}),
              1);  // no half file left behind
    EXPECT_EQ(Log.Take(), (Events{"Failure 8"}));
    EXPECT_TRUE(Client.Connected());
}

// An upload broken off (a read error, an abort) is not taken by the server for the whole file.
TEST_F(ServerTest, BrokenOffUploadIsNotKeptByTheServer) {
    LogOn();
    WriteFile(Local() / "big.bin", std::string(16 << 20, 'b'));
    const struct {
        const char* Name;
        std::string Local;
        bool StaysConnected;
    } Cases[] = {
        {"read error", qmxtest::UnreadableFile(), true},
        {"abort", (Local() / "big.bin").string(), false},
    };
    Client.OnPacketSent = [this] {
        if (Client.BytesSent() >= (1 << 20)) Client.Disconnect();
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        if (C.Local.empty()) continue;  // no unreadable file on this system
        if (!Client.Connected()) LogOn();
        EXPECT_THROW(Client.UploadAppend(C.Local, "up.bin"), FtpError);
        EXPECT_EQ(Client.Connected(), C.StaysConnected);
        if (C.StaysConnected) {
            EXPECT_EQ(Client.CurrentDir(), "/");
        }
        // The server deletes an upload it saw broken off (ftp_server.py); it may take a moment to see it.
        for (int i = 0; i < 500 && std::filesystem::exists(Home() / "up.bin"); ++i)
            std::this_thread::sleep_for(10ms);
        EXPECT_FALSE(std::filesystem::exists(Home() / "up.bin"));
    }
}

TEST_F(ServerTest, UploadOfAMissingLocalFileSendsNothing) {
    LogOn();
    const auto [Message, Code] =
        ErrorOf([this] { Client.UploadAppend((Local() / "missing.txt").string(), ""); });
    EXPECT_EQ(Code, 0);
    EXPECT_FALSE(std::filesystem::exists(Home() / "missing.txt"));
    EXPECT_EQ(Log.Take(), (Events{"Failure 10"}));
}

TEST_F(ServerTest, RefusedCommandsReportFailureAndCarryTheReply) {
    LogOn();
    struct Case {
        const char* Name;
        std::function<void(TNMFTP&)> Run;
        int Code;
        Events Expected;
    };
    const std::vector<Case> Cases = {
        {"ChangeDir to a missing folder", [](TNMFTP& C) { C.ChangeDir("missing"); }, 550, {"Failure 0"}},
        {"RemoveDir of a missing folder", [](TNMFTP& C) { C.RemoveDir("missing"); }, 550, {"Failure 3"}},
        {"MakeDirectory of an existing folder",
         [](TNMFTP& C) { C.MakeDirectory("twice"); },  // made once below, before the table runs
         550,
         {"Failure 1"}},
        // A syntax error (501) means the server does not support the command in that form.
        {"MakeDirectory without a name",
         [](TNMFTP& C) { C.MakeDirectory(""); },
         501,
         {"UnSupported 1", "Failure 1"}},
        {"RemoveDir without a name", [](TNMFTP& C) { C.RemoveDir(""); }, 501, {"UnSupported 3", "Failure 3"}},
    };
    Client.MakeDirectory("twice");
    Log.Take();
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const auto [Message, Code] = ErrorOf([&] { C.Run(Client); });
        EXPECT_EQ(Code, C.Code);
        EXPECT_EQ(Message.substr(0, 4), std::to_string(C.Code) + " ");
        EXPECT_EQ(Log.Take(), C.Expected);
        EXPECT_TRUE(Client.Connected());
    }
    // A handler that takes the failure over ends the operation quietly.
    Log.HandleFailure = true;
    EXPECT_NO_THROW(Client.ChangeDir("missing"));
    EXPECT_EQ(Log.Take(), (Events{"Failure 0"}));
}

TEST_F(ServerTest, LineBreaksInNamesNeverReachTheServer) {
    LogOn();
    WriteFile(Home() / "victim.txt", "x");
    for (const std::string& Name :
         {std::string("a\r\nDELE victim.txt"), std::string("a\nDELE victim.txt"), std::string("a\0b", 3)}) {
        EXPECT_THROW(Client.ChangeDir(Name), FtpError);
        EXPECT_THROW(Client.Download(Name, (Local() / "x").string()), FtpError);
    }
    EXPECT_TRUE(std::filesystem::exists(Home() / "victim.txt"));
    EXPECT_TRUE(Client.Connected());
    Client.ChangeDir("/");  // the connection is still in step
}

TEST_F(ServerTest, WrongPasswordFailsTheLogOn) {
    Client.Password = "wrong-" + ThrowAwayPassword;
    const auto [Message, Code] = ErrorOf([this] { Client.Connect(); });
    EXPECT_EQ(Code, 530);
    EXPECT_EQ(Message.find(Client.Password), std::string::npos);
    EXPECT_FALSE(Client.Connected());
    EXPECT_EQ(Log.Take(), (Events{"AuthenticationFailed", "ConnectionFailed"}));
    // The same client logs on once the password is right.
    Client.Password = ThrowAwayPassword;
    Client.Connect();
    EXPECT_TRUE(Client.Connected());
}

TEST_F(ServerTest, MissingPasswordAsksTheHandlerForIt) {
    Client.Password.clear();
    Client.OnAuthenticationNeeded = [this](bool& Handled) {
        Client.Password = ThrowAwayPassword;
        Handled = true;
    };
    Client.Connect();
    EXPECT_TRUE(Client.Connected());
}

TEST_F(ClientTest, ConnectionThatCannotBeMadeFails) {
    Client.Port = qmxtest::ClosedPort();
    EXPECT_EQ(ErrorOf([this] { Client.Connect(); }).first,
              "Cannot connect: Connection refused");  // on every platform
    EXPECT_FALSE(Client.Connected());
    EXPECT_EQ(Log.Take(), (Events{"ConnectionFailed"}));
}

TEST_F(ClientTest, UnknownHostEndsConnectWithAnErrorAlone) {
    Client.Host = "nonexistent.invalid";
    EXPECT_THROW(Client.Connect(), FtpError);
    EXPECT_FALSE(Client.Connected());
    EXPECT_EQ(Log.Take(), Events{});
}

// A resolver that does not answer: Connect fails within ConnectTimeout while the idle callback runs, and
// the lookup may end after the client is gone.
TEST_F(ClientTest, SlowNameLookupEndsAtTheConnectionTimeOut) {
    struct Gate {
        std::mutex Mutex;
        std::condition_variable Changed;
        bool Open = false;
        bool Done = false;
    };
    const auto G = std::make_shared<Gate>();
    {
        TNMFTP Slow;
        Slow.Host = "127.0.0.1";
        Slow.ConnectTimeout = 300ms;
        int Idle = 0;
        Slow.IdleCallback = [&] { ++Idle; };
        bool Failed = false;
        Slow.OnConnectionFailed = [&] { Failed = true; };
        Slow.NameLookup = [G](const std::string& Host, int Port) {
            std::unique_lock Lock(G->Mutex);
            G->Changed.wait(Lock, [&] { return G->Open; });
            auto Addresses = qmx::ftp::ResolveNow(Host, Port);
            G->Done = true;
            G->Changed.notify_all();
            return Addresses;
        };
        EXPECT_EQ(ErrorOf([&] { Slow.Connect(); }).first, "Host not found: 127.0.0.1 (timed out)");
        EXPECT_GT(Idle, 0);
        EXPECT_FALSE(Failed);  // an unresolved name ends Connect with the error alone
        EXPECT_FALSE(Slow.Connected());
    }
    std::unique_lock Lock(G->Mutex);
    G->Open = true;
    G->Changed.notify_all();
    G->Changed.wait(Lock, [&] { return G->Done; });
}

TEST_F(ClientTest, EveryOperationNeedsAConnection) {
    const std::vector<std::pair<const char*, std::function<void()>>> Operations = {
        {"ChangeDir", [this] { Client.ChangeDir("x"); }},
        {"MakeDirectory", [this] { Client.MakeDirectory("x"); }},
        {"RemoveDir", [this] { Client.RemoveDir("x"); }},
        {"CurrentDir", [this] { Client.CurrentDir(); }},
        {"Mode", [this] { Client.Mode(MODE_BYTE); }},
        {"Allocate", [this] { Client.Allocate(10); }},
        {"UploadAppend", [this] { Client.UploadAppend("xReadmeAcq.txt", ""); }},
        {"Download", [this] { Client.Download("xReadmeAcq.txt", "never-written.txt"); }},
    };
    for (const auto& [Name, Run] : Operations) {
        SCOPED_TRACE(Name);
        Log.HandleConnectionRequired = false;
        EXPECT_EQ(ErrorOf(Run).first, "Not Connected");
        EXPECT_EQ(Log.Take(), Events{"ConnectionRequired"});
        Log.HandleConnectionRequired = true;  // taken over: no error
        EXPECT_NO_THROW(Run());
        EXPECT_EQ(Log.Take(), Events{"ConnectionRequired"});
    }
    EXPECT_FALSE(std::filesystem::exists("never-written.txt"));
    Client.Disconnect();  // nothing to close: no event
    EXPECT_EQ(Log.Take(), Events{});
}

// Servers that misbehave: the waits end at their time-outs and the client stays usable.
class SilentServerTest : public ClientTest {
protected:
    SilentServerTest() { Client.ConnectTimeout = Client.ReplyTimeout = Client.DataTimeout = 200ms; }
    void Start(std::vector<std::string> Replies, bool Flood = false) {
        Server = std::make_unique<qmxtest::ScriptedServer>(std::move(Replies), Flood);
        Client.Port = Server->Port();
    }
    std::unique_ptr<qmxtest::ScriptedServer> Server;
};

TEST_F(SilentServerTest, NoGreetingTimesOut) {
    Start({});
    EXPECT_THROW(Client.Connect(), FtpError);
    EXPECT_FALSE(Client.Connected());
    EXPECT_GT(IdleCalls, 0);  // the user interface was kept alive while waiting
    EXPECT_EQ(Log.Take(), (Events{"ConnectionFailed"}));
}

TEST_F(SilentServerTest, ServerThatStopsAnsweringClosesTheConnection) {
    Start({"220 Hello", "331 Password please", "230 Welcome"});
    Client.Connect();
    Log.Take();
    EXPECT_THROW(Client.ChangeDir("x"), FtpError);
    EXPECT_FALSE(Client.Connected());
    EXPECT_EQ(Log.Take(), (Events{"Disconnect", "Failure 0"}));
}

TEST_F(SilentServerTest, EndlessReplyLineIsCutOff) {
    Start({"220-Welcome"}, true);
    const auto [Message, Code] = ErrorOf([this] { Client.Connect(); });
    EXPECT_NE(Message.find("too long"), std::string::npos) << Message;
    EXPECT_FALSE(Client.Connected());
}

TEST_F(SilentServerTest, DisconnectWhileWaitingAbandonsTheOperation) {
    Start({"220 Hello", "230 Welcome"});
    Client.ReplyTimeout = 60s;  // only the disconnect can end the wait in time
    Client.Connect();
    Log.Take();
    Client.IdleCallback = [this] {
        // Another operation cannot slip in between; a disconnect ends the one that waits.
        EXPECT_THROW(Client.CurrentDir(), FtpError);
        Client.Disconnect();
    };
    EXPECT_THROW(Client.ChangeDir("x"), FtpError);
    EXPECT_FALSE(Client.Connected());
    EXPECT_EQ(Log.Take(), (Events{"Disconnect", "Failure 0"}));
}

}  // namespace
