// The machine as Windows describes it; see MakeMachineInfo.
#include "system/machine_win32.h"

#include <cstring>
#include <string>

namespace qmx::system {

namespace {

// GetVolumeInformationA gives the label in the ANSI code page; the interface carries UTF-8.
std::string Utf8FromAnsi(const char* Text) {
    // Goes through UTF-16 in two steps, each measured first and then converted. The length of -1
    // makes the counts include the terminating zero, so 1 means an empty text and 0 a failure;
    // both give an empty string.
    const int wide = MultiByteToWideChar(CP_ACP, 0, Text, -1, nullptr, 0);
    if (wide <= 1) return {};
    std::wstring w(std::size_t(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, Text, -1, w.data(), wide);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1) return {};
    std::string out(std::size_t(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, out.data(), bytes, nullptr, nullptr);
    out.pop_back();  // the terminating zero
    return out;
}

class TWin32MachineInfo final : public TMachineInfo {
public:
    explicit TWin32MachineInfo(const TWin32MachineCalls& Calls) : fCall(Calls) {}

    std::string LocalIPv4() override {
        WSADATA data;
        if (fCall.WSAStartup(MAKEWORD(1, 1), &data) != 0) return {};
        // Started: cleaned up on every way out from here.
        struct Cleanup {
            const TWin32MachineCalls& Call;
            ~Cleanup() { Call.WSACleanup(); }
        } cleanup{fCall};
        char host[128] = {};
        if (fCall.gethostname(host, sizeof host) != 0) return {};
        const hostent* entry = fCall.gethostbyname(host);
        if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list || !entry->h_addr_list[0])
            return {};
        in_addr first;
        std::memcpy(&first, entry->h_addr_list[0], sizeof first);
        const char* dotted = fCall.inet_ntoa(first);
        return dotted ? dotted : "";
    }

    TVolumeInfo SystemVolume() override {
        char label[MAX_PATH + 1] = {};
        DWORD serial = 0, maxComponent = 0, flags = 0;
        if (!fCall.GetVolumeInformationA("c:\\", label, sizeof label, &serial, &maxComponent, &flags, nullptr,
                                         0))
            return {};
        label[MAX_PATH] = '\0';
        return {Utf8FromAnsi(label), uint32_t(serial)};
    }

    std::string HardwareProfileGuid() override {
        HW_PROFILE_INFOA profile = {};
        if (!fCall.GetCurrentHwProfileA(&profile)) return {};
        const char* guid = profile.szHwProfileGuid;
        // The length is bounded by the array, so a text that fills it without a terminating zero
        // is not read past its end.
        return std::string(guid, strnlen(guid, sizeof profile.szHwProfileGuid));
    }

private:
    // Held by reference, so the table must outlive this object; a table passed to
    // MakeWin32MachineInfo has to stay alive as long as its result.
    const TWin32MachineCalls& fCall;
};

}  // namespace

const TWin32MachineCalls& SystemMachineCalls() {
    static const TWin32MachineCalls calls{::WSAStartup,          ::WSACleanup, ::gethostname,
                                          ::gethostbyname,       ::inet_ntoa,  ::GetVolumeInformationA,
                                          ::GetCurrentHwProfileA};
    return calls;
}

std::unique_ptr<TMachineInfo> MakeWin32MachineInfo(const TWin32MachineCalls& Calls) {
    return std::make_unique<TWin32MachineInfo>(Calls);
}

std::unique_ptr<TMachineInfo> MakeMachineInfo() { return MakeWin32MachineInfo(SystemMachineCalls()); }

}  // namespace qmx::system
