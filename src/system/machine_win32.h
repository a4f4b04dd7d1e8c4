// The Win32 and Winsock calls behind the Windows machine data, as a table the tests can fill with
// calls that fail.
#pragma once

// clang-format off
#include <winsock2.h>
#include <windows.h>
// clang-format on

#include <memory>

#include "system/machine.h"

namespace qmx::system {

struct TWin32MachineCalls {
    int(WSAAPI* WSAStartup)(WORD, LPWSADATA);
    int(WSAAPI* WSACleanup)();
    int(WSAAPI* gethostname)(char*, int);
    hostent*(WSAAPI* gethostbyname)(const char*);
    char*(WSAAPI* inet_ntoa)(in_addr);
    BOOL(WINAPI* GetVolumeInformationA)(LPCSTR, LPSTR, DWORD, LPDWORD, LPDWORD, LPDWORD, LPSTR, DWORD);
    BOOL(WINAPI* GetCurrentHwProfileA)(LPHW_PROFILE_INFOA);
};

// The system's own functions.
const TWin32MachineCalls& SystemMachineCalls();

// The machine data read through Calls: Winsock 1.1 started and cleaned up around the address look-up,
// the label and serial of "c:\", the current hardware profile's GUID.
std::unique_ptr<TMachineInfo> MakeWin32MachineInfo(const TWin32MachineCalls& Calls);

}  // namespace qmx::system
