// The FTP form's upload of a local file the user may not read: another user's permissions.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "ftp_form_fixture.h"

namespace {

class FtpFormPosix : public FtpForm {};

// Root reads every file: the click then runs with nobody's effective user ID, which root can take back.
class NobodyWhileRoot {
public:
    NobodyWhileRoot() : fWasRoot(::geteuid() == 0) {
        if (fWasRoot && ::seteuid(65534) != 0) throw std::runtime_error("cannot become nobody");
    }
    ~NobodyWhileRoot() {
        if (fWasRoot && ::seteuid(0) != 0) std::abort();  // the other tests need root back
    }
    NobodyWhileRoot(const NobodyWhileRoot&) = delete;
    NobodyWhileRoot& operator=(const NobodyWhileRoot&) = delete;

private:
    bool fWasRoot;
};

TEST_F(FtpFormPosix, UnreadableLocalFileStopsUpLoadBeforeAnyCommand) {
    LogOn();
    qmxtest::WriteFile(Local("xReadmeAcq.txt"), "x");
    std::filesystem::permissions(Local("xReadmeAcq.txt"), std::filesystem::perms::none);
    // The working folder must let nobody reach the file, or it would not see it at all (the group
    // counts too: only the effective user ID changes).
    std::filesystem::permissions(Local(""),
                                 std::filesystem::perms::group_exec | std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    NobodyWhileRoot Unprivileged;
    ExpectUpLoadStopsBeforeAnyCommand();
}

}  // namespace
