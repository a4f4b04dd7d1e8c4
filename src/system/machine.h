// Data that identify the machine a request is filled in on.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qmx::system {

struct TVolumeInfo {
    std::string Label;  // as the system names it (UTF-8); may be empty or hold blanks
    uint32_t Serial = 0;
};

class TMachineInfo {
public:
    virtual ~TMachineInfo() = default;
    // The first IPv4 address the resolver gives for the host's own name, dotted; empty on any failure.
    virtual std::string LocalIPv4() = 0;
    // Label and 32-bit serial of the volume holding the system: drive c on Windows, the root file
    // system on Linux. A volume that cannot be read gives an empty label and serial 0.
    virtual TVolumeInfo SystemVolume() = 0;
    // The hardware-profile identifier as a braced GUID of 38 characters; empty when unavailable.
    virtual std::string HardwareProfileGuid() = 0;
};

// The machine this program runs on, read through the platform's own calls (machine_posix.cpp,
// machine_win32.cpp):
// - Windows: Winsock's gethostname and gethostbyname, GetVolumeInformationA("c:\"),
//   GetCurrentHwProfileA.
// - Linux: getaddrinfo of the host name; the block device mounted on "/" (from /proc/self/mountinfo),
//   its label from /dev/disk/by-label and its serial from /dev/disk/by-uuid (see SerialFromUuid). Where
//   the root has no block device or no UUID, as in containers, the label is empty and the serial is the
//   file system ID that statvfs reports for "/", folded to 32 bits; when even that fails, 0. The
//   hardware profile is /etc/machine-id (or /var/lib/dbus/machine-id) in braced 8-4-4-4-12 form.
std::unique_ptr<TMachineInfo> MakeMachineInfo();

// Pieces of the Linux stand-ins, without touching the system.

// "major:minor" of the file system mounted on "/" in a mountinfo text (the last such mount wins, as
// it hides the ones below it).
std::optional<std::pair<unsigned, unsigned>> RootDeviceNumbers(std::string_view MountInfo);
// The 32-bit volume serial of a file-system UUID as udev names it: "ABCD-EF01" (FAT, exFAT) gives
// ABCDEF01; 16 hex digits (NTFS) give the low 32 bits, the last eight digits; any other UUID gives
// its first eight hex digits. Nothing when fewer than eight hex digits can be had.
std::optional<uint32_t> SerialFromUuid(std::string_view Uuid);
// A udev link name with its "\xNN" escapes (blanks, slashes) turned back into bytes.
std::string DecodeUdevName(std::string_view Name);
// 32 hex digits as "{8-4-4-4-12}"; empty for anything else.
std::string GuidFromMachineId(std::string_view MachineId);

}  // namespace qmx::system
