// The real FTP server for a test running under Wine: started and stopped on Linux by the broker that
// runs the test program (ftp_server_broker.py). One connection to the broker per server: four lines
// (the server's folder as a Linux path, its address, user, password), the port comes back, and closing
// our end stops the server; the broker closes its end once the server has ended.
#include <winsock2.h>  // before windows.h, which would bring the old winsock.h

#include <windows.h>

#include <cstdlib>
#include <stdexcept>

#include "support/ftp_servers.h"

namespace qmxtest {

namespace {

// Wine's own call for the Linux name of a Windows path.
std::string LinuxPath(const std::filesystem::path& Path) {
    using Convert = char*(CDECL*)(LPCWSTR);
    const auto Call = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
    if (!Call) throw std::runtime_error("not running under Wine: no Linux FTP server to ask for");
    char* Name = Call(std::filesystem::absolute(Path).wstring().c_str());
    if (!Name) throw std::runtime_error("no Linux name for " + Path.string());
    std::string Result = Name;
    ::HeapFree(::GetProcessHeap(), 0, Name);
    return Result;
}

bool SendText(Fd S, const std::string& Text) {
    for (std::size_t Done = 0; Done < Text.size();) {
        const long N = SendSome(S, Text.data() + Done, Text.size() - Done);
        if (N <= 0) return false;
        Done += std::size_t(N);
    }
    return true;
}

}  // namespace

FtpServerProcess::FtpServerProcess(const std::filesystem::path& Home, const std::string& User,
                                   const std::string& Password, const std::string& Address) {
    const char* Broker = std::getenv("QMX_FTP_SERVER_BROKER");
    if (!Broker)
        throw std::runtime_error("QMX_FTP_SERVER_BROKER is not set: run the test through the broker");
    Fd S = ConnectLoopback(std::atoi(Broker));
    if (S == -1) throw std::runtime_error("cannot reach the FTP server broker");
    fChild = S;
    std::string Line;
    if (SendText(S, LinuxPath(Home) + "\n" + Address + "\n" + User + "\n" + Password + "\n")) {
        char c;
        while (WaitReady(S, false, 10000) && ReceiveSome(S, &c, 1) == 1 && c != '\n') Line += c;
    }
    Started(Line);
}

void FtpServerProcess::Stop() {
    if (fChild == -1) return;
    Fd S = fChild;
    ::shutdown(SOCKET(S), SD_SEND);
    char Buffer[64];
    while (WaitReady(S, false, 10000) && ReceiveSome(S, Buffer, sizeof Buffer) > 0) {
    }
    CloseFd(S);
    fChild = -1;
}

}  // namespace qmxtest
