/*
 * Checks how Linux mount tables, volume UUIDs, udev names and machine ids are turned into the
 * values the program uses. Most tests feed fixed text to the parsing functions, including
 * malformed input that must give nothing or come back unchanged. The last one asks the real host
 * and checks only the form of the answers, because a machine may lack some of them.
 */
#include <gtest/gtest.h>

#include "support/machine_shapes.h"
#include "system/machine.h"

using namespace qmx::system;

namespace {

// The third field is the device's major:minor and the fifth the mount point. Both 8:1 and 253:0
// are mounted on "/"; the later mount covers the earlier, so 253:0 is expected.
TEST(Machine, RootDeviceIsTheLastMountOnSlash) {
    const std::string mountinfo =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "23 22 0:21 / /proc rw - proc proc rw\n"
        "40 22 259:3 / /home rw - ext4 /dev/nvme0n1p3 rw\n"
        "41 22 253:0 / / rw - btrfs /dev/mapper/root rw\n";
    const auto numbers = RootDeviceNumbers(mountinfo);
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->first, 253u);
    EXPECT_EQ(numbers->second, 0u);
    // A table without a mount on "/" gives no value, just like an empty one.
    EXPECT_FALSE(RootDeviceNumbers("23 22 0:21 / /proc rw - proc proc rw\n"));
    EXPECT_FALSE(RootDeviceNumbers(""));
}

TEST(Machine, SerialFromUuid) {
    const struct {
        const char* uuid;
        std::optional<uint32_t> serial;
    } cases[] = {
        {"ABCD-EF01", 0xABCDEF01},                             // FAT and exFAT: the volume serial itself
        {"0123456789ABCDEF", 0x89ABCDEF},                      // NTFS: the low 32 bits of its 64-bit serial
        {"3f2a1b4c-0d5e-4f60-8a7b-9c0d1e2f3a4b", 0x3f2a1b4c},  // any other UUID: its first 32 bits
        {"1234-56", std::nullopt},
        {"zz-top", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // The last three cases fit none of the accepted forms: "1234-56", for one, has two digits
        // too few after the dash.
        EXPECT_EQ(SerialFromUuid(c.uuid), c.serial) << c.uuid;
    }
}

TEST(Machine, UdevNamesAndMachineIds) {
    EXPECT_EQ(DecodeUdevName("My\\x20Disk\\x2fA"), "My Disk/A");
    // An escape cut short after one hex digit is left as it stands.
    EXPECT_EQ(DecodeUdevName("plain\\x2"), "plain\\x2");
    const struct {
        const char* id;
        const char* guid;
    } cases[] = {
        {"0123456789abcdef0123456789abcdef\n", "{01234567-89ab-cdef-0123-456789abcdef}"},
        {"0123456789abcdef0123456789abcde", ""},
        {"0123456789abcdef0123456789abcdeg", ""},
        {"", ""},
    };
    // The first id ends in a newline, which must be ignored. The next two fail for having 31
    // digits and for a final 'g'.
    for (const auto& c : cases) EXPECT_EQ(GuidFromMachineId(c.id), c.guid) << c.id;
}

// This host, through the platform's own calls: whatever it offers comes in the shapes the request lines
// need.
TEST(Machine, ThisHostGivesWellFormedData) {
    const auto machine = MakeMachineInfo();
    const std::string ip = machine->LocalIPv4();
    EXPECT_TRUE(ip.empty() || qmxtest::IsDottedQuad(ip)) << ip;
    const std::string guid = machine->HardwareProfileGuid();
    EXPECT_TRUE(guid.empty() || qmxtest::IsBracedGuid(guid)) << guid;
    const TVolumeInfo volume = machine->SystemVolume();
    // A label must not carry NUL padding from a fixed-size buffer.
    EXPECT_EQ(volume.Label.find('\0'), std::string::npos);
}

}  // namespace
