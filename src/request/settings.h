// The values that are not built into the program: read from the settings file at start-up.
#pragma once

#include <chrono>
#include <string>

#include "base/secret.h"

namespace qmx::request {

struct TRequestSettings {
    qmx::Secret Passphrase;  // the request passphrase, exactly 8 bytes (Windows-1252)
    std::string OrderMail;   // the maker's order mailbox, shown in the instructions
    std::string TechMail;    // the maker's technical-information address
    std::string FtpHost, FtpLogin;
    qmx::Secret FtpPassword;
    std::string FtpUploadTarget;  // defaults to FtpHost + "/xReadmeAcq.txt"
    int FtpPort = 21;
    bool FtpPassive = false;  // passive data connections, for clients behind NAT
    std::chrono::milliseconds FtpConnectTimeout{30000}, FtpReplyTimeout{30000}, FtpDataTimeout{30000};
};

inline constexpr std::size_t RequestPassphraseLength = 8;

// The upload target when none is set: "xReadmeAcq.txt" in the server folder named after the host.
inline std::string DefaultUploadTarget(const std::string& FtpHost) { return FtpHost + "/xReadmeAcq.txt"; }

}  // namespace qmx::request
