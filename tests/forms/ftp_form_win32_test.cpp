// The FTP form's upload of a local file another program holds open without sharing it.
#include <windows.h>

#include "ftp_form_fixture.h"

namespace {

class FtpFormWin32 : public FtpForm {};

TEST_F(FtpFormWin32, LockedLocalFileStopsUpLoadBeforeAnyCommand) {
    LogOn();
    qmxtest::WriteFile(Local("xReadmeAcq.txt"), "x");
    const HANDLE held = CreateFileA(Local("xReadmeAcq.txt").string().c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ExpectUpLoadStopsBeforeAnyCommand();
    CloseHandle(held);
}

}  // namespace
