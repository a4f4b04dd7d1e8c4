// Qt's offscreen platform with a screen of a given size, for the Qt tests: without a configuration its
// one screen is 800x600, smaller than the forms. Another platform asked for in QT_QPA_PLATFORM is kept.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace qmxtest {

// Sets QT_QPA_PLATFORM before the QApplication exists; the configuration file it writes is removed when
// the object returned goes (the platform reads it once, as the QApplication starts).
class TOffscreenScreen {
public:
    TOffscreenScreen(int Width, int Height) {
        if (std::getenv("QT_QPA_PLATFORM")) return;
        fConfig =
            std::filesystem::temp_directory_path() / ("qmx-offscreen-" + std::to_string(getpid()) + ".json");
        std::ofstream(fConfig) << R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": )" << Width
                               << R"(, "height": )" << Height
                               << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + fConfig.string()).c_str(), 1);
    }
    ~TOffscreenScreen() {
        std::error_code ignored;
        if (!fConfig.empty()) std::filesystem::remove(fConfig, ignored);
    }
    TOffscreenScreen(const TOffscreenScreen&) = delete;
    TOffscreenScreen& operator=(const TOffscreenScreen&) = delete;

private:
    std::filesystem::path fConfig;
};

}  // namespace qmxtest
