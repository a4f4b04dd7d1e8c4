#include <gtest/gtest.h>

#include "request/school_messages.h"

using namespace qmx::request;

namespace {

// Started from the menu with no settings, a Linux user learns where the example lies and where a copy goes.
TEST(SchoolMessages, MissingSettingsNameTheInstalledExample) {
    const std::string advice = SettingsMissingAdvice();
    EXPECT_NE(advice.find("/usr/share/doc/qmxreg/qmxreg.example.ini"), std::string::npos) << advice;
    EXPECT_NE(advice.find("~/.config/qmxreg/qmxreg.ini"), std::string::npos) << advice;
    EXPECT_LT(advice.find("Copiate"), advice.find("Copy the example")) << advice;
}

}  // namespace
