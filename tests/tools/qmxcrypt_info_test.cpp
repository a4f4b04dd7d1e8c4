// qmxcrypt info: the machine data of a request, as the program itself reads them.
#include <gtest/gtest.h>

#include <regex>

#include "qmxcrypt_fixture.h"
#include "request/cp1252.h"
#include "request/request_text.h"
#include "system/machine.h"

using namespace qmxtest;

namespace {

TEST_F(Qmxcrypt, InfoPrintsAddressVolumeAndProfile) {
    const Result r = Run("info");
    ASSERT_EQ(r.Status, 0) << r.Err;
    const std::regex Shape(
        R"(((\d{1,3}\.){3}\d{1,3})?\n)"
        R"(Label = [^\n]* VolSer = [0-9A-F]{8}\n)"
        R"((\{[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}\})?\n)");
    EXPECT_TRUE(std::regex_match(r.Out, Shape)) << r.Out;

    // The same data as a submission in this process would take.
    const auto Machine = MakeMachineInfo();
    const TVolumeInfo Volume = Machine->SystemVolume();
    EXPECT_EQ(r.Out, Machine->LocalIPv4() + "\n" + VolumeDescription(Cp1252FromUtf8(Volume.Label), Volume.Serial) +
                         "\n" + Machine->HardwareProfileGuid() + "\n");

    EXPECT_EQ(Run("info extra").Status, 2);
}

}  // namespace
