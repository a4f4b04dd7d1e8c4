// The forms run on the back end's platform; on Qt, headless (offscreen) unless a display is asked for.
#include <gtest/gtest.h>

#include "support/ui_driver.h"

int main(int argc, char** argv) {
    const auto platform = qmxtest::StartPlatform(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
