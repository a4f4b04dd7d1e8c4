// qmxcrypt info: the machine data of a request, as the program itself reads them.
#include <gtest/gtest.h>

#include <sstream>

#include "base/cp1252.h"
#include "qmxcrypt_fixture.h"
#include "request/request_text.h"
#include "support/machine_shapes.h"
#include "system/machine.h"

using namespace qmx;
using namespace qmx::request;
using namespace qmx::system;
using namespace qmxtest;

namespace {

TEST_F(Qmxcrypt, InfoPrintsAddressVolumeAndProfile) {
    const Result r = Run("info");
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::istringstream Lines(r.Out);
    std::string Address, Volume, Guid, Extra;
    // An address or GUID that is absent still takes its line: getline succeeds on an empty line as
    // long as its line feed is there, so the order of the three lines tells them apart.
    ASSERT_TRUE(std::getline(Lines, Address) && std::getline(Lines, Volume) && std::getline(Lines, Guid))
        << r.Out;
    EXPECT_FALSE(std::getline(Lines, Extra)) << r.Out;
    EXPECT_TRUE(Address.empty() || IsDottedQuad(Address)) << Address;
    // Searched from the end, since the label before it is free text and could hold the same words.
    const auto Serial = Volume.rfind(" VolSer = ");
    ASSERT_TRUE(Volume.rfind("Label = ", 0) == 0 && Serial != std::string::npos) << Volume;
    // The marker is 10 characters and the serial 8: "Label = X VolSer = 1A2B3C4D" has Serial 9 and
    // size 27. Lower-case hex digits fail the next check.
    EXPECT_EQ(Volume.size(), Serial + 18) << Volume;
    EXPECT_EQ(Volume.find_first_not_of("0123456789ABCDEF", Serial + 10), std::string::npos) << Volume;
    EXPECT_TRUE(Guid.empty() || IsBracedGuid(Guid)) << Guid;

    // The same data as a submission in this process would take.
    const auto Machine = MakeMachineInfo();
    const TVolumeInfo System = Machine->SystemVolume();
    // The checks above prove only the shape; this one compares the values, read a second time
    // here, byte for byte.
    EXPECT_EQ(r.Out, Machine->LocalIPv4() + "\n" +
                         VolumeDescription(Cp1252FromUtf8(System.Label), System.Serial) + "\n" +
                         Machine->HardwareProfileGuid() + "\n");

    EXPECT_EQ(Run("info extra").Status, 2);
}

}  // namespace
