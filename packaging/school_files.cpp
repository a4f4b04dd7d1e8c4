// Makes the settings file and the read-me of the school zip, run when the Windows build makes them:
//   school_files SETTINGS LEGGIMI_TEMPLATE OUT_FOLDER
// SETTINGS is read by the program's own settings reader first: a file the program would refuse stops
// here with the reader's message (status 1), so no school ever gets a zip that cannot start. Then
// OUT_FOLDER gets qmxreg.ini (SETTINGS with Windows line breaks, read again as the program will read
// it) and LEGGIMI.txt (the template with @ORDER_MAIL@ and @TECH_MAIL@ filled in, UTF-8 with a byte-order
// mark and Windows line breaks, so that Notepad shows its accents on every Windows).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "base/cp1252.h"
#include "request/settings_file.h"

using namespace qmx;
using namespace qmx::request;

namespace {

std::string ReadAll(const std::string& Name) {
    std::ifstream in(Name, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + Name);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteAll(const std::string& Name, const std::string& Bytes) {
    std::ofstream out(Name, std::ios::binary | std::ios::trunc);
    out << Bytes;
    if (!out.flush()) throw std::runtime_error("cannot write " + Name);
}

// Every line break CR LF; a line that has one already keeps it.
std::string WithCrLf(const std::string& Text) {
    std::string out;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '\n' && (i == 0 || Text[i - 1] != '\r')) out += '\r';
        out += Text[i];
    }
    return out;
}

void Replace(std::string& Text, const std::string& Mark, const std::string& Value) {
    for (std::size_t at = Text.find(Mark); at != std::string::npos; at = Text.find(Mark, at + Value.size()))
        Text.replace(at, Mark.size(), Value);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: school_files SETTINGS LEGGIMI_TEMPLATE OUT_FOLDER\n";
        return 2;
    }
    const std::string settingsFile = argv[1], folder = argv[3];
    // What an earlier build made goes first: a zip packed after a refusal cannot carry stale settings.
    std::remove((folder + "/qmxreg.ini").c_str());
    std::remove((folder + "/LEGGIMI.txt").c_str());
    try {
        const TSettingsResult loaded = LoadSettings(settingsFile);
        if (!loaded.Ok()) {
            std::cerr << "The school zip cannot carry " << settingsFile << ": "
                      << Utf8FromCp1252(loaded.Error) << '\n';
            return 1;
        }
        const TRequestSettings& settings = loaded.Settings;
        const std::string ini = folder + "/qmxreg.ini";
        WriteAll(ini, WithCrLf(ReadAll(settingsFile)));
        const TSettingsResult again = LoadSettings(ini);
        if (!again.Ok()) {
            std::cerr << "The school zip's " << ini << " reads otherwise than " << settingsFile << ": "
                      << Utf8FromCp1252(again.Error) << '\n';
            return 1;
        }
        std::string readme = ReadAll(argv[2]);
        Replace(readme, "@ORDER_MAIL@", Utf8FromCp1252(settings.OrderMail));
        Replace(readme, "@TECH_MAIL@", Utf8FromCp1252(settings.TechMail));
        WriteAll(folder + "/LEGGIMI.txt", "\xEF\xBB\xBF" + WithCrLf(readme));
    } catch (const std::exception& e) {
        std::cerr << "school_files: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
