#include <gtest/gtest.h>

#include "request/school_messages.h"

using namespace qmx::request;

namespace {

// A school that started the program from inside the zip, or copied the program alone, learns to extract
// every file of the zip and to start the program there.
TEST(SchoolMessages, MissingSettingsTellTheSchoolToExtractTheZip) {
    const std::string advice = SettingsMissingAdvice();
    for (const char* part : {"qmxreg.ini", "QMXReg_Ord2.exe", "\"Estrai tutto...\"", "\"Extract All...\""})
        EXPECT_NE(advice.find(part), std::string::npos) << part << " in " << advice;
    EXPECT_LT(advice.find("Estraete"), advice.find("Extract all")) << advice;
}

}  // namespace
