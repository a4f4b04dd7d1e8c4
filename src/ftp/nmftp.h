// TNMFTP: the FTP client component (RFC 959) behind the FTP transfer form. Window-free; the form sets its
// properties, calls its operations and turns its events into boxes and status texts.
//
// Every operation returns when its command is done. While it waits (for a connection, a reply or data) it
// calls IdleCallback, so the form can process pending window events; every wait ends at its time-out.
// A command the server refuses raises OnUnSupportedFunction (reply 500, 501, 502), then OnFailure; left
// unhandled, the operation ends with qmx::ftp::FtpError carrying the server's reply. An operation asked
// for while no connection is open raises OnConnectionRequired and, left unhandled, FtpError
// "Not Connected". A fault of the connection itself (time-out, reset) closes it.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "base/component.h"
#include "base/secret.h"
#include "ftp/error.h"
#include "ftp/reply.h"
#include "ftp/socket.h"

// The command codes the events report.
enum TCmdType : int {
    cmdChangeDir = 0,
    cmdMakeDir = 1,
    cmdDelete = 2,
    cmdRemoveDir = 3,
    cmdList = 4,
    cmdRename = 5,
    cmdUpRestore = 6,
    cmdDownRestore = 7,
    cmdDownload = 8,
    cmdUpload = 9,
    cmdAppend = 10,
    cmdReInit = 11,
    cmdAllocate = 12,
    cmdNList = 13,
    cmdDoCommand = 14,
    cmdCurrentDir = 15,
};

// Transfer types for TNMFTP::Mode.
constexpr int MODE_ASCII = 1;  // "TYPE A"
constexpr int MODE_IMAGE = 2;  // "TYPE I"
constexpr int MODE_BYTE = 3;   // "TYPE L 8"

class TNMFTP : public TComponent {
public:
    explicit TNMFTP(TComponent* AOwner = nullptr);
    // Closes an open connection without raising events. Must not run while an operation is running.
    ~TNMFTP() override;

    // Connection settings, used by the next Connect. The password is sent only in "PASS" and is never
    // part of a message; it wipes itself.
    std::string Host;
    std::string UserID;
    qmx::Secret Password;
    int Port = 21;
    // Passive data connections (PASV; EPSV over IPv6) for clients behind NAT. Off: the server connects to
    // us (PORT; EPRT over IPv6), and only a connection from the server's address is taken.
    bool Passive = false;

    // Time-outs: opening a connection (control or data), waiting for a reply, data without progress.
    std::chrono::milliseconds ConnectTimeout{30000};
    std::chrono::milliseconds ReplyTimeout{30000};
    std::chrono::milliseconds DataTimeout{30000};

    // Called again and again while an operation waits. An operation started from it while another runs
    // fails with "Busy"; Disconnect from it abandons the running operation.
    // It may take long (a box opened in it runs its own event loop): the wait still ends at its deadline,
    // the connection closed then, and the operation fails with the time-out when the callback returns.
    std::function<void()> IdleCallback;

    // Looks up Host for Connect, on a thread of its own, within ConnectTimeout: the system's resolver unless
    // replaced (tests put a slow one here). A lookup given up on may run on after the client is gone, so
    // it must own what it uses.
    qmx::ftp::Lookup NameLookup = qmx::ftp::ResolveNow;

    bool Connected() const { return fConnected; }

    // Opens the connection and logs on ("USER", then "PASS" when the server answers 331); raises
    // OnConnect when logged on. Does nothing when already connected. An error of OnConnect closes the
    // connection again and leaves Connect.
    void Connect();
    // Sends "QUIT" and closes the connection; does nothing when none is open.
    void Disconnect();

    void ChangeDir(const std::string& DirName);      // "CWD", cmdChangeDir
    void MakeDirectory(const std::string& DirName);  // "MKD", cmdMakeDir
    void RemoveDir(const std::string& DirName);      // "RMD", cmdRemoveDir
    std::string CurrentDir();                        // "PWD", cmdCurrentDir
    void Mode(int TheMode);                          // "TYPE", cmdDoCommand
    void Allocate(int64_t FileSize);                 // "ALLO", cmdDoCommand
    // Appends a local file to a remote one ("APPE", cmdAppend); an empty remote name stands for the local
    // file's name without its folder.
    void UploadAppend(const std::string& LocalFile, const std::string& RemoteFile);
    // Stores a remote file under a local name ("RETR", cmdDownload); an empty local name stands for the
    // remote name. The local file is replaced only when the whole file has arrived.
    void Download(const std::string& RemoteFile, const std::string& LocalFile);

    // Byte counts of the running (or last) transfer and its full size (0 when the server did not say).
    int64_t BytesSent() const { return fBytesSent; }
    int64_t BytesRecvd() const { return fBytesRecvd; }
    int64_t BytesTotal() const { return fBytesTotal; }

    // Events. A handler sets Handled to take over: the operation then ends without an error (after
    // OnConnectionRequired it goes on when the handler has opened a connection; after
    // OnAuthenticationNeeded, which comes when the server asks for a password and none is set, "PASS"
    // is sent with Password as the handler left it).
    std::function<void()> OnConnect;
    std::function<void()> OnDisconnect;
    std::function<void()> OnConnectionFailed;
    std::function<void(bool& Handled)> OnConnectionRequired;
    std::function<void(bool& Handled)> OnAuthenticationNeeded;
    std::function<void(bool& Handled)> OnAuthenticationFailed;
    std::function<void(TCmdType Trans_Type)> OnSuccess;
    std::function<void(bool& Handled, TCmdType Trans_Type)> OnFailure;
    std::function<void(TCmdType Trans_Type)> OnUnSupportedFunction;
    std::function<void()> OnPacketSent;
    std::function<void()> OnPacketRecvd;
    std::function<void()> OnTransactionStart;
    std::function<void()> OnTransactionStop;

private:
    class BusyScope;

    bool RequireConnection();
    template <class Body>
    void RunCommand(TCmdType Code, Body&& Run);
    void SimpleCommand(TCmdType Code, const char* Verb, const std::string& Argument);
    qmx::ftp::Socket StartTransfer(const std::string& Command, qmx::ftp::Reply& First);
    void FinishTransfer(const std::exception_ptr& Fault, bool AborSent = false);

    void Send(const std::string& Line);
    qmx::ftp::Reply ReadReply();  // within ReplyTimeout
    qmx::ftp::Reply ReadReply(qmx::ftp::Clock::time_point Until);
    qmx::ftp::Reply ReadFinalReply();
    qmx::ftp::Reply Exchange(const std::string& Line);
    void CloseConnection();
    void Tick();
    qmx::ftp::Clock::time_point Deadline(std::chrono::milliseconds Timeout) const;

    qmx::ftp::Socket fControl;
    qmx::ftp::ReplyParser fParser;
    bool fConnected = false;
    bool fBusy = false;
    bool fAbort = false;
    int64_t fBytesSent = 0;
    int64_t fBytesRecvd = 0;
    int64_t fBytesTotal = 0;
};
