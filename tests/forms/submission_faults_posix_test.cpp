// The submission under a file-size limit, in a child process that has the program's own guard and no
// other: the limit is a write error in the error box, naming the file, and the submission ends at that
// step; the guard also leaves the process without a core dump that could hold the secrets.
#include <sys/prctl.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>

#include "base/cp1252.h"
#include "fixture.h"
#include "platform/process.h"
#include "request/school_messages.h"
#include "support/child.h"

namespace {

using SubmissionFaults = FormsTest;

TEST_F(SubmissionFaults, AFileSizeLimitIsAWriteErrorThatEndsTheSubmission) {
    const std::string tooLarge = std::strerror(EFBIG);
    const struct {
        long long limit;  // bytes
        const char* failing;
        bool requestWritten;
    } cases[] = {
        {700, "xReadme.txt", true},  // the request file fits, the instructions do not
        {100, "DatiKVZxQMX.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        FormsTest::TearDown();
        FormsTest::SetUp();
        FillFields();
        Consent(f->RadioBNumariaFra);
        AnswerRight();
        f->Show();
        const qmxtest::ChildConditions limited{.MaxFileBytes = c.limit, .KeepFileSizeSignal = true};
        const std::string outcome = qmxtest::InChild(limited, [&] {
            qmx::GuardProcess();
            qmxtest::Click(*f->Button1);
            std::string seen;
            for (const std::string& error : dialogs.Errors) seen += "error: " + error + "\n";
            seen += "messages: " + std::to_string(dialogs.Messages.size()) + "\n";
            seen += "questions: " + std::to_string(dialogs.Questions.size()) + "\n";
            for (const char* name : {"DatiKVZxQMX.txt", "xReadme.txt"})
                if (Exists(name)) seen += std::string("written: ") + name + "\n";
            if (f->Button1->Enabled()) seen += "button enabled\n";
            if (forms->MainFrm->Showing()) seen += "workbench showing\n";
            return seen;
        });
        const std::string full = (std::filesystem::current_path() / c.failing).string();
        // The school's words first, then the file layer's own detail.
        const std::string error = qmx::Cp1252FromUtf8(
            qmx::request::FileNotWrittenMessage("Cannot write file \"" + full + "\": " + tooLarge));
        EXPECT_EQ(outcome, "error: " + error + "\n" + "messages: " + (c.requestWritten ? "1" : "0") +
                               "\nquestions: 0\n" +
                               (c.requestWritten ? "written: DatiKVZxQMX.txt\n" : "workbench showing\n"));
    }
}

TEST_F(SubmissionFaults, TheGuardLeavesNoCoreDump) {
    const std::string outcome = qmxtest::InChild({}, [] {
        qmx::GuardProcess();
        rlimit core{};
        getrlimit(RLIMIT_CORE, &core);
        return "dumpable " + std::to_string(prctl(PR_GET_DUMPABLE)) + ", core limit " +
               std::to_string(core.rlim_cur) + " " + std::to_string(core.rlim_max);
    });
    EXPECT_EQ(outcome, "dumpable 0, core limit 0 0");
}

}  // namespace
