// The Windows machine data through a table of fake Win32 calls: every failure the calls can report, and
// Winsock cleaned up exactly when it was started.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/machine_shapes.h"
#include "system/machine_win32.h"

using namespace qmx::system;

namespace {

// What the fakes return and what they saw; reset by the fixture.
struct FakeWorld {
    // Each flag makes one fake report failure; all false is the working machine.
    bool StartupFails = false, HostnameFails = false, VolumeFails = false, ProfileFails = false;
    hostent* Host = nullptr;
    // Only successful startups are counted, so a balanced run has Cleanups equal to Startups even
    // when WSAStartup itself fails (0 and 0).
    int Startups = 0, Cleanups = 0;
    std::string VolumeRoot;
    DWORD LabelSize = 0;
} World;

in_addr First{}, Second{};
// Laid out as in a hostent: pointers to raw addresses, ended by a null. The second address is
// there to show that only the first is reported.
char* Addresses[3] = {reinterpret_cast<char*>(&First), reinterpret_cast<char*>(&Second), nullptr};
// A list that ends at once: the name resolves, but to no address.
char* NoAddresses[1] = {nullptr};
hostent Entry{}, EmptyEntry{};

int WSAAPI FakeStartup(WORD Version, LPWSADATA) {
    EXPECT_EQ(Version, 0x0101);
    if (World.StartupFails) return WSASYSNOTREADY;
    ++World.Startups;
    return 0;
}
int WSAAPI FakeCleanup() { return ++World.Cleanups, 0; }
int WSAAPI FakeHostname(char* Name, int Size) {
    EXPECT_EQ(Size, 128);
    // Startup has already been counted by now, so this failure still calls for one cleanup.
    if (World.HostnameFails) return SOCKET_ERROR;
    std::strcpy(Name, "schoolpc");
    return 0;
}
hostent* WSAAPI FakeResolve(const char* Name) {
    EXPECT_STREQ(Name, "schoolpc");
    return World.Host;
}
char* WSAAPI FakeDotted(in_addr Address) {
    static char text[16];
    // The bytes are read in memory order, which is network order, so the result does not depend on
    // the host's byte order.
    const auto* b = reinterpret_cast<const unsigned char*>(&Address);
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}
BOOL WINAPI FakeVolume(LPCSTR Root, LPSTR Label, DWORD LabelSize, LPDWORD Serial, LPDWORD, LPDWORD, LPSTR,
                       DWORD) {
    World.VolumeRoot = Root;
    World.LabelSize = LabelSize;
    std::strcpy(Label, "My Disk");  // written even when the call then fails
    *Serial = 0xABCD;
    return !World.VolumeFails;
}
BOOL WINAPI FakeProfile(LPHW_PROFILE_INFOA Profile) {
    // The GUID is filled in even when the call then reports failure, so a caller that ignores the
    // result would return it and fail the test.
    std::strcpy(Profile->szHwProfileGuid, "{01234567-89ab-cdef-0123-456789abcdef}");
    return !World.ProfileFails;
}

// The entries are matched by position, so their order must follow the members of
// TWin32MachineCalls.
const TWin32MachineCalls Fakes{FakeStartup, FakeCleanup, FakeHostname, FakeResolve,
                               FakeDotted,  FakeVolume,  FakeProfile};

class Win32Machine : public ::testing::Test {
protected:
    void SetUp() override {
        World = {};
        // htonl stores the bytes as C0 A8 01 14, which FakeDotted prints as 192.168.1.20.
        First.S_un.S_addr = htonl(0xC0A80114);   // 192.168.1.20
        Second.S_un.S_addr = htonl(0x0A000001);  // 10.0.0.1
        Entry.h_addrtype = EmptyEntry.h_addrtype = AF_INET;
        Entry.h_length = EmptyEntry.h_length = 4;
        Entry.h_addr_list = Addresses;
        EmptyEntry.h_addr_list = NoAddresses;
        World.Host = &Entry;
    }
    // Built before SetUp runs, as member initializers are. The fakes look at World when they are
    // called, so a test can change it afterwards and keep using the same Machine.
    std::unique_ptr<TMachineInfo> Machine = MakeWin32MachineInfo(Fakes);
};

TEST_F(Win32Machine, FirstAddressOfTheHostName) {
    EXPECT_EQ(Machine->LocalIPv4(), "192.168.1.20");
    EXPECT_EQ(World.Cleanups, 1);
}

TEST_F(Win32Machine, EveryAddressFailureGivesNothingAndCleansUpWhatWasStarted) {
    const struct {
        const char* what;
        void (*breakIt)();
    } cases[] = {
        {"WSAStartup", [] { World.StartupFails = true; }},
        {"gethostname", [] { World.HostnameFails = true; }},
        {"gethostbyname", [] { World.Host = nullptr; }},
        {"no address", [] { World.Host = &EmptyEntry; }},
    };
    for (const auto& c : cases) {
        // Called again by hand for each case, to undo the previous fault and set both counters
        // back to zero.
        SetUp();
        c.breakIt();
        EXPECT_EQ(Machine->LocalIPv4(), "") << c.what;
        // The WSAStartup case expects 0 cleanups, the three later ones 1 each.
        EXPECT_EQ(World.Cleanups, World.Startups) << c.what;
    }
}

TEST_F(Win32Machine, VolumeOfDriveC) {
    const TVolumeInfo volume = Machine->SystemVolume();
    EXPECT_EQ(World.VolumeRoot, "c:\\");
    EXPECT_EQ(World.LabelSize, 261u);
    EXPECT_EQ(volume.Label, "My Disk");
    EXPECT_EQ(volume.Serial, 0xABCDu);

    World.VolumeFails = true;
    // The same object is asked again after a success, so an answer kept from the first call would
    // fail here. The label and serial the fake wrote must be dropped as well.
    const TVolumeInfo failed = Machine->SystemVolume();
    EXPECT_EQ(failed.Label, "");
    EXPECT_EQ(failed.Serial, 0u);
}

TEST_F(Win32Machine, HardwareProfileGuidOrNothing) {
    EXPECT_EQ(Machine->HardwareProfileGuid(), "{01234567-89ab-cdef-0123-456789abcdef}");
    World.ProfileFails = true;
    EXPECT_EQ(Machine->HardwareProfileGuid(), "");
}

// The real calls, under Wine or Windows: the profile and the volume are always there.
TEST(Win32MachineHere, RealCallsAnswer) {
    // No table is passed, so World and the fakes play no part. The values differ between machines,
    // and only their shape is checked.
    const auto machine = MakeMachineInfo();
    EXPECT_TRUE(qmxtest::IsBracedGuid(machine->HardwareProfileGuid()));
    EXPECT_TRUE(qmxtest::IsDottedQuad(machine->LocalIPv4()));
}

}  // namespace
