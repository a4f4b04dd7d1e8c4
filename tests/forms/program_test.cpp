// The program's start when its settings cannot be used: one box that tells the school, in Italian and
// then English, what happened and what to do, with the reader's detail after it; the same text on
// stderr; exit status 1 and no form.
#include <gtest/gtest.h>

#include <fstream>

#include "base/cp1252.h"
#include "base/utf16.h"
#include "fixture.h"
#include "forms/program.h"
#include "request/school_messages.h"
#include "tools/process.h"

using namespace forms;
using namespace qmx;
using namespace qmx::request;

namespace {

class ProgramStart : public FormsTest {
protected:
    void TearDown() override {
        qmxtest::SetEnv("QMXREG_CONFIG", std::nullopt);
        FormsTest::TearDown();
    }

    // Starts the program with QMXREG_CONFIG naming File; its status and what it wrote on stderr.
    int Start(const std::string& File, std::string& Stderr) {
        qmxtest::SetEnv("QMXREG_CONFIG", File);
        testing::internal::CaptureStderr();
        const int status = RunRequestProgram(*application, TSeams{clock, machine, end});
        Stderr = testing::internal::GetCapturedStderr();
        return status;
    }
};

TEST_F(ProgramStart, SettingsMissingOrInvalidTellTheSchoolWhatToDoThenTheDetail) {
    // A folder named with a character Windows-1252 has beyond Latin-1 (’, 0x92), read back as it is.
    const std::string absent =
        NameOf(Scratch() / NativePath("Scuola dell\xE2\x80\x99Infanzia") / "qmxreg.ini");
    const std::string broken = NameOf(Scratch() / "broken.ini");
    std::ofstream(NativePath(broken))
        << "[request]\npassphrase=Seven77\norder_mail=o@m.example\ntech_mail=t@m.example\n";
    const struct {
        std::string file, opening, detail, advice;
    } cases[] = {
        {absent, "Il programma non trova il suo file delle impostazioni",
         "No settings file was found. Looked at, in this order: " + absent, SettingsMissingAdvice()},
        {broken, "Il file delle impostazioni del programma \xC3\xA8 incompleto o danneggiato",
         "The setting \"request/passphrase\" in the settings file " + broken, "Ask QMX SOFTWARE"},
    };
    for (const auto& c : cases) {
        dialogs.Errors.clear();
        std::string err;
        EXPECT_EQ(Start(c.file, err), 1) << c.file;
        ASSERT_EQ(dialogs.Errors.size(), 1u) << c.file;
        const std::string box = Utf8FromCp1252(dialogs.Errors[0]);
        EXPECT_TRUE(box.starts_with(c.opening)) << box;
        EXPECT_NE(box.find(c.advice), std::string::npos) << box;
        // Italian, English, then the detail.
        const auto english = box.find("\r\n\r\nThe program"),
                   detail = box.find("\r\n\r\nDettagli / Details:\r\n");
        EXPECT_TRUE(english != std::string::npos && detail != std::string::npos && english < detail) << box;
        EXPECT_NE(box.find(c.detail, detail), std::string::npos) << box;
        std::string lines = box;
        std::erase(lines, '\r');
        EXPECT_EQ(err, lines + "\n") << "stderr carries the same text";
        EXPECT_TRUE(dialogs.Messages.empty());
    }
    // Nothing was written into the working folder.
    EXPECT_FALSE(Exists("DatiKVZxQMX.txt"));
}

}  // namespace
