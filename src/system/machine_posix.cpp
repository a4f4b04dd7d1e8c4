// The machine as POSIX and Linux describe it; see MakeMachineInfo.
#include "system/machine.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netdb.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace qmx::system {

namespace {

// Read to the end of the stream rather than by file size, because files under /proc report a size
// of 0. A file that cannot be opened gives an empty string, which RootDeviceNumbers and
// GuidFromMachineId answer with an empty result.
std::string ReadFile(const char* Path) {
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The name of the first link in Dir that points to the block device Device.
std::optional<std::string> LinkTo(const std::string& Dir, dev_t Device) {
    DIR* dir = opendir(Dir.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat target {};
        if (stat((Dir + "/" + name).c_str(), &target) == 0 && S_ISBLK(target.st_mode) &&
            target.st_rdev == Device) {
            found = name;
            break;
        }
    }
    closedir(dir);
    return found;
}

uint32_t FileSystemIdOfRoot() {
    struct statvfs info {};
    if (statvfs("/", &info) != 0) return 0;
    const uint64_t id = info.f_fsid;
    // Folds the upper half into the lower by exclusive or: 0x0000000100000002 gives 3. An ID that
    // fits in 32 bits comes through unchanged.
    return uint32_t(id) ^ uint32_t(id >> 32);
}

class TPosixMachineInfo final : public TMachineInfo {
public:
    std::string LocalIPv4() override;
    TVolumeInfo SystemVolume() override;
    std::string HardwareProfileGuid() override;
};

std::string TPosixMachineInfo::LocalIPv4() {
    char host[128] = {};
    // Offering one byte less than the buffer keeps the last zero in place, so the name is
    // terminated even when it is cut off.
    if (gethostname(host, sizeof host - 1) != 0) return {};
    addrinfo hints{};
    // Limits the answers to IPv4, which the cast to sockaddr_in below relies on.
    hints.ai_family = AF_INET;
    addrinfo* list = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &list) != 0 || !list) return {};
    std::string result;
    char dotted[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(list->ai_addr);
    if (inet_ntop(AF_INET, &address->sin_addr, dotted, sizeof dotted)) result = dotted;
    // address points into this list, so it is freed only once the dotted text has been copied out.
    freeaddrinfo(list);
    return result;
}

TVolumeInfo TPosixMachineInfo::SystemVolume() {
    TVolumeInfo volume;
    const auto numbers = RootDeviceNumbers(ReadFile("/proc/self/mountinfo"));
    // Kept optional so that a UUID whose serial really is 0 is not taken for a missing one and
    // replaced by the file system ID.
    std::optional<uint32_t> serial;
    if (numbers) {
        const dev_t device = makedev(numbers->first, numbers->second);
        if (auto label = LinkTo("/dev/disk/by-label", device)) volume.Label = DecodeUdevName(*label);
        if (auto uuid = LinkTo("/dev/disk/by-uuid", device)) serial = SerialFromUuid(DecodeUdevName(*uuid));
    }
    volume.Serial = serial ? *serial : FileSystemIdOfRoot();
    return volume;
}

std::string TPosixMachineInfo::HardwareProfileGuid() {
    // The second path is tried when the first is missing and also when its text is not 32 hex
    // digits.
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string guid = GuidFromMachineId(ReadFile(path));
        if (!guid.empty()) return guid;
    }
    return {};
}

}  // namespace

std::unique_ptr<TMachineInfo> MakeMachineInfo() { return std::make_unique<TPosixMachineInfo>(); }

}  // namespace qmx::system
