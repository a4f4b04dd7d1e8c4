/*
 * Moves the settings and wipes their two secrets so that old values do not linger in memory.
 * Construction by move goes through move assignment, which wipes its own secrets before it takes
 * the other object's.
 */
#include "request/settings.h"

#include <utility>

#include "engines/base.h"

namespace {

// The overwrite must come before clear(), which only sets the length and leaves the bytes in the
// buffer.
void WipeString(std::string& s) {
    if (!s.empty()) qmx::wipe(s.data(), s.size(), 0);
    s.clear();
}

}  // namespace

TRequestSettings::TRequestSettings(TRequestSettings&& Other) noexcept { *this = std::move(Other); }

TRequestSettings& TRequestSettings::operator=(TRequestSettings&& Other) noexcept {
    // Without this test a self-move would wipe the secrets it should keep.
    if (this != &Other) {
        Wipe();
        // Swapping keeps the one heap copy of each secret; Other's destructor wipes what it gets back.
        std::swap(Passphrase, Other.Passphrase);
        std::swap(FtpPassword, Other.FtpPassword);
        OrderMail = std::move(Other.OrderMail);
        TechMail = std::move(Other.TechMail);
        FtpHost = std::move(Other.FtpHost);
        FtpLogin = std::move(Other.FtpLogin);
        FtpUploadTarget = std::move(Other.FtpUploadTarget);
        FtpPort = Other.FtpPort;
        FtpPassive = Other.FtpPassive;
        FtpConnectTimeout = Other.FtpConnectTimeout;
        FtpReplyTimeout = Other.FtpReplyTimeout;
        FtpDataTimeout = Other.FtpDataTimeout;
    }
    return *this;
}

void TRequestSettings::Wipe() {
    WipeString(Passphrase);
    WipeString(FtpPassword);
}
