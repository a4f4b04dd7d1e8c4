#include "ftp/nmftp.h"

#include <exception>
#include <filesystem>

#include "base/utf16.h"
#include "platform/files.h"

using namespace qmx::ftp;

namespace {

constexpr std::size_t ChunkSize = 16384;  // bytes moved between two progress events

// A line break in a name would end the command early and smuggle in a second one.
void CheckArgument(const std::string& Arg) {
    if (Arg.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        throw FtpError("Invalid character in a name or setting sent to the server");
}

std::string WithArgument(const char* Verb, const std::string& Arg) {
    return Arg.empty() ? std::string(Verb) : std::string(Verb) + " " + Arg;
}

// The next bytes of a local file sent to the server; a read failure is an error of the transfer.
std::size_t ReadLocal(qmx::InFile& In, char* Buffer, std::size_t Size) {
    try {
        return In.ReadFull(Buffer, Size);
    } catch (const qmx::FileError& E) {
        throw FtpError(E.what());
    }
}

[[noreturn]] void Refused(const Reply& R) { throw FtpError(R.Text(), R.Code); }

}  // namespace

// Marks the client busy for the I/O of one operation, so that an operation started from an event or the
// idle callback cannot interleave its commands with the running one.
class TNMFTP::BusyScope {
public:
    explicit BusyScope(TNMFTP& Client) : fClient(Client) {
        if (fClient.fBusy) throw FtpError("Busy");
        fClient.fBusy = true;
        fClient.fAbort = false;
    }
    ~BusyScope() { fClient.fBusy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TNMFTP& fClient;
};

TNMFTP::TNMFTP(TComponent* AOwner) : TComponent(AOwner) {}

TNMFTP::~TNMFTP() { SendNow(fControl, "QUIT\r\n"); }

Clock::time_point TNMFTP::Deadline(std::chrono::milliseconds Timeout) const { return Clock::now() + Timeout; }

void TNMFTP::Tick() {
    if (IdleCallback) IdleCallback();
    if (fAbort) throw ConnectionFault("Aborted");
}

// ---- control connection -------------------------------------------------------------------------------

void TNMFTP::Send(const std::string& Line) {
    if (fAbort) throw ConnectionFault("Aborted");
    qmx::Secret Buffer{Line};  // the line may be "PASS ..."
    Buffer.append("\r\n");
    SendAll(fControl, Buffer.data(), Buffer.size(), Deadline(ReplyTimeout), [this] { Tick(); });
}

Reply TNMFTP::ReadReply() { return ReadReply(Deadline(ReplyTimeout)); }

Reply TNMFTP::ReadReply(Clock::time_point Until) {
    for (;;) {
        if (auto R = fParser.Next()) return std::move(*R);
        char Buffer[4096];
        const std::size_t N = ReceiveSome(fControl, Buffer, sizeof Buffer, Until, [this] { Tick(); });
        if (N == 0) throw ConnectionFault("Connection closed by the server");
        try {
            fParser.Feed({Buffer, N});
        } catch (const FtpError& E) {
            throw ConnectionFault(E.what());  // after a malformed reply the exchange is out of step
        }
    }
}

Reply TNMFTP::ReadFinalReply() {
    // Preliminary replies announce the real one. One deadline covers them all, or a server that sends
    // them without end would hold the client for ever.
    const auto Until = Deadline(ReplyTimeout);
    Reply R = ReadReply(Until);
    while (R.Code < 200) R = ReadReply(Until);
    return R;
}

Reply TNMFTP::Exchange(const std::string& Line) {
    Send(Line);
    return ReadFinalReply();
}

void TNMFTP::CloseConnection() {
    fControl.Close();
    fParser.Reset();
    fConnected = false;
}

// ---- connection ---------------------------------------------------------------------------------------

void TNMFTP::Connect() {
    if (fConnected) return;
    std::exception_ptr Error;
    bool LogOnRefused = false;
    {
        BusyScope Busy(*this);
        if (Port < 1 || Port > 65535) throw FtpError("Invalid port " + std::to_string(Port));
        // One time-out covers the lookup and the connection; an unknown host raises no event.
        const auto Until = Deadline(ConnectTimeout);
        const std::vector<Address> Addresses = Resolve(
            Host, Port, Until, [this] { Tick(); }, NameLookup);
        try {
            CheckArgument(UserID);
            CheckArgument(Password);
            fParser.Reset();
            fControl = ConnectTo(Addresses, Until, [this] { Tick(); });
            Reply R = ReadFinalReply();  // the greeting
            if (R.Code >= 300) Refused(R);
            R = Exchange(WithArgument("USER", UserID));
            if (R.Code == 331) {
                if (Password.empty() && OnAuthenticationNeeded) {
                    bool Handled = false;
                    OnAuthenticationNeeded(Handled);
                    CheckArgument(Password);
                }
                qmx::Secret Command;
                Command = WithArgument("PASS", Password);
                R = Exchange(Command);
            }
            if (R.Code >= 300) {
                LogOnRefused = true;
                Refused(R);
            }
        } catch (...) {
            Error = std::current_exception();
            CloseConnection();
        }
    }
    if (Error) {
        if (LogOnRefused && OnAuthenticationFailed) {
            bool Handled = false;
            OnAuthenticationFailed(Handled);
            if (Handled) return;
        }
        if (OnConnectionFailed) OnConnectionFailed();
        std::rethrow_exception(Error);
    }
    fConnected = true;
    try {
        if (OnConnect) OnConnect();
    } catch (...) {
        Disconnect();
        throw;
    }
}

void TNMFTP::Disconnect() {
    if (fBusy) {
        fAbort = true;  // the running operation closes the connection when it next waits
        return;
    }
    if (!fConnected) return;
    std::exception_ptr Error;
    {
        BusyScope Busy(*this);
        try {
            Exchange("QUIT");
        } catch (const FtpError&) {
            // the connection ends either way
        } catch (...) {
            Error = std::current_exception();
        }
        CloseConnection();
    }
    if (OnDisconnect) OnDisconnect();
    if (Error) std::rethrow_exception(Error);
}

bool TNMFTP::RequireConnection() {
    if (fConnected) return true;
    bool Handled = false;
    if (OnConnectionRequired) OnConnectionRequired(Handled);
    if (fConnected) return true;
    if (Handled) return false;
    throw FtpError("Not Connected");
}

// Runs the I/O of one command and reports its outcome under Code.
template <class Body>
void TNMFTP::RunCommand(TCmdType Code, Body&& Run) {
    if (!RequireConnection()) return;
    std::exception_ptr Error;
    int ReplyCode = 0;
    bool Foreign = false;
    bool Lost = false;
    {
        BusyScope Busy(*this);
        try {
            Run();
        } catch (const ConnectionFault&) {
            Error = std::current_exception();
            Lost = true;
        } catch (const FtpError& E) {
            Error = std::current_exception();
            ReplyCode = E.ReplyCode();
            Lost = ReplyCode == 421;  // the server is closing the connection
        } catch (...) {
            // An event handler or the idle callback failed in the middle of an exchange.
            Error = std::current_exception();
            Foreign = Lost = true;
        }
        if (fAbort) Lost = true;
        if (Lost) CloseConnection();
    }
    if (Lost && OnDisconnect) OnDisconnect();
    if (!Error) {
        if (OnSuccess) OnSuccess(Code);
        return;
    }
    if (Foreign) std::rethrow_exception(Error);
    if (ReplyCode >= 500 && ReplyCode <= 502 && OnUnSupportedFunction) OnUnSupportedFunction(Code);
    bool Handled = false;
    if (OnFailure) OnFailure(Handled, Code);
    if (!Handled) std::rethrow_exception(Error);
}

// ---- folder and general commands ----------------------------------------------------------------------

void TNMFTP::SimpleCommand(TCmdType Code, const char* Verb, const std::string& Argument) {
    RunCommand(Code, [&] {
        CheckArgument(Argument);
        const Reply R = Exchange(WithArgument(Verb, Argument));
        if (R.Code >= 400) Refused(R);
    });
}

void TNMFTP::ChangeDir(const std::string& DirName) { SimpleCommand(cmdChangeDir, "CWD", DirName); }
void TNMFTP::MakeDirectory(const std::string& DirName) { SimpleCommand(cmdMakeDir, "MKD", DirName); }
void TNMFTP::RemoveDir(const std::string& DirName) { SimpleCommand(cmdRemoveDir, "RMD", DirName); }

std::string TNMFTP::CurrentDir() {
    std::string Dir;
    RunCommand(cmdCurrentDir, [&] {
        const Reply R = Exchange("PWD");
        if (R.Code >= 400) Refused(R);
        Dir = QuotedName(R.Lines.front());
    });
    return Dir;
}

void TNMFTP::Mode(int TheMode) {
    static const char* const Types[] = {"A", "I", "L 8"};
    if (TheMode < MODE_ASCII || TheMode > MODE_BYTE)
        throw FtpError("Invalid transfer mode " + std::to_string(TheMode));
    SimpleCommand(cmdDoCommand, "TYPE", Types[TheMode - MODE_ASCII]);
}

void TNMFTP::Allocate(int64_t FileSize) {
    if (FileSize < 0) throw FtpError("Invalid size to allocate " + std::to_string(FileSize));
    SimpleCommand(cmdDoCommand, "ALLO", std::to_string(FileSize));
}

// ---- transfers ----------------------------------------------------------------------------------------

// Opens the way for a data connection, sends the transfer command and returns the data connection once
// the server has accepted the command. First is the server's first answer to the command; when that is
// already its final one (2xx), there is no data connection.
Socket TNMFTP::StartTransfer(const std::string& Command, Reply& First) {
    Socket Listener, Data;
    const auto OnTick = [this] { Tick(); };
    if (Passive) {
        // Connect to the address of the control connection, whatever address the reply names: a server
        // must not be able to send us to another host.
        Address Server = PeerAddress(fControl);
        const bool V6 = Server.IsV6();
        const Reply R = Exchange(V6 ? "EPSV" : "PASV");
        if (R.Code >= 400) Refused(R);
        const std::optional<int> Port =
            V6 ? ExtendedPassivePort(R.Lines.front()) : PassivePort(R.Lines.front());
        if (!Port)
            throw ConnectionFault("Invalid reply to " + std::string(V6 ? "EPSV" : "PASV") + ": " + R.Text());
        Server.SetPort(*Port);
        Data = ConnectTo({Server}, Deadline(ConnectTimeout), OnTick);
    } else {
        Listener = ListenOn(LocalAddress(fControl));
        const Address Local = LocalAddress(Listener);
        std::string Line;
        if (Local.IsV6()) {
            Line = "EPRT |2|" + Local.Numeric() + "|" + std::to_string(Local.Port()) + "|";
        } else {
            Line = "PORT " + Local.Numeric() + "," + std::to_string(Local.Port() >> 8) + "," +
                   std::to_string(Local.Port() & 0xff);
            for (char& c : Line)
                if (c == '.') c = ',';
        }
        const Reply R = Exchange(Line);
        if (R.Code >= 400) Refused(R);
    }
    Send(Command);
    First = ReadReply();
    if (First.Code >= 301) Refused(First);  // a transfer command is refused from 301 on
    if (First.Code >= 200) return Socket();
    if (!Passive) {
        // Anyone may connect to the port we named; only a connection from the server carries the file.
        const std::string Server = PeerAddress(fControl).Numeric();
        const auto Until = Deadline(DataTimeout);
        do Data = AcceptOne(Listener, Until, OnTick);
        while (PeerAddress(Data).Numeric() != Server);
    }
    return Data;
}

// The server's verdict on a transfer whose data part has ended; Fault is what went wrong on the data
// connection, if anything. A refusal by the server explains more than the broken data connection does.
void TNMFTP::FinishTransfer(const std::exception_ptr& Fault, bool AborSent) {
    const Reply R = ReadFinalReply();
    if (AborSent) {
        // Servers answer ABOR and the broken-off transfer with one reply or two, in either order; the
        // "200" of the NOOP sent after ABOR marks the end of them.
        const auto Until = Deadline(ReplyTimeout);
        for (Reply Next = R; Next.Code != 200;) Next = ReadReply(Until);
    }
    if (Fault) {
        try {
            std::rethrow_exception(Fault);  // a local file error goes on as it is
        } catch (const ConnectionFault& E) {
            if (R.Code >= 301) Refused(R);
            throw FtpError(E.what());  // the control connection is still in step
        }
    }
    if (R.Code >= 301) Refused(R);
    if (OnTransactionStop) OnTransactionStop();
}

void TNMFTP::UploadAppend(const std::string& LocalFile, const std::string& RemoteFile) {
    RunCommand(cmdAppend, [&] {
        const std::string Remote =
            RemoteFile.empty() ? qmx::NameOf(qmx::NativePath(LocalFile).filename()) : RemoteFile;
        CheckArgument(Remote);
        qmx::InFile In;
        if (!In.Open(LocalFile)) throw FtpError(In.Error());
        fBytesSent = fBytesRecvd = 0;
        fBytesTotal = int64_t(In.Size());

        Reply First;
        Socket Data = StartTransfer("APPE " + Remote, First);
        // The file goes only over a data connection opened after a preliminary reply; a final reply
        // straight away means the server took nothing, whatever its code says.
        if (!Data.IsOpen()) throw FtpError("No file sent: the server answered APPE with " + First.Text());
        if (OnTransactionStart) OnTransactionStart();
        // Closing the data connection normally tells the server the file is complete. An upload broken
        // off (a read error, the data connection failing, an abort, a failing handler) sends ABOR and
        // resets the data connection instead, so the server does not keep the part as the whole file.
        // ABOR goes first: a server that reads commands during a transfer then knows why the data ends.
        const auto BreakOff = [&] {
            SendNow(fControl, "ABOR\r\n");
            Data.Reset();
        };
        std::exception_ptr Fault;
        try {
            char Buffer[ChunkSize];
            for (std::size_t Got; (Got = ReadLocal(In, Buffer, sizeof Buffer)) > 0;) {
                SendAll(Data, Buffer, Got, Deadline(DataTimeout), [this] { Tick(); });
                fBytesSent += int64_t(Got);
                if (OnPacketSent) OnPacketSent();
                Tick();
            }
        } catch (const FtpError&) {
            if (fAbort) {
                BreakOff();  // the connection is closed next
                throw;
            }
            Fault = std::current_exception();
        } catch (...) {
            BreakOff();
            throw;
        }
        if (!Fault) {
            Data.Close();
            FinishTransfer(nullptr);
            return;
        }
        try {
            Send("ABOR");
            Send("NOOP");
        } catch (...) {
            Data.Reset();
            throw;
        }
        Data.Reset();
        FinishTransfer(Fault, true);
    });
}

void TNMFTP::Download(const std::string& RemoteFile, const std::string& LocalFile) {
    RunCommand(cmdDownload, [&] {
        CheckArgument(RemoteFile);
        // The program's one output writer: the local file takes the download only once it is whole.
        const std::string Target = LocalFile.empty() ? RemoteFile : LocalFile;
        qmx::OutputFile Out;
        try {
            Out.Open(Target, qmx::OutputAccess::Shared);
        } catch (const qmx::FileError& E) {
            throw FtpError(E.what());
        }
        fBytesSent = fBytesRecvd = fBytesTotal = 0;
        // The size is there only to show progress; a server without SIZE is no failure.
        const Reply Size = Exchange(WithArgument("SIZE", RemoteFile));
        if (Size.Code == 213) fBytesTotal = std::strtoll(Size.Lines.front().c_str() + 3, nullptr, 10);

        Reply First;
        Socket Data = StartTransfer("RETR " + RemoteFile, First);
        // A file comes only on a data connection opened after a preliminary reply; a final reply
        // straight away has sent nothing, whatever its code says.
        if (!Data.IsOpen()) throw FtpError("No file received: the server answered RETR with " + First.Text());
        if (OnTransactionStart) OnTransactionStart();
        std::exception_ptr Fault;
        try {
            char Buffer[ChunkSize];
            while (const std::size_t N =
                       ReceiveSome(Data, Buffer, sizeof Buffer, Deadline(DataTimeout), [this] { Tick(); })) {
                try {
                    Out.Write(Buffer, N);
                } catch (const qmx::FileError& E) {
                    throw FtpError(E.what());
                }
                fBytesRecvd += int64_t(N);
                if (OnPacketRecvd) OnPacketRecvd();
                Tick();
            }
        } catch (const FtpError&) {
            if (fAbort) throw;
            Fault = std::current_exception();
        }
        Data.Close();
        FinishTransfer(Fault);
        try {
            Out.Commit();
        } catch (const qmx::FileError& E) {
            throw FtpError(E.what());
        }
    });
}
