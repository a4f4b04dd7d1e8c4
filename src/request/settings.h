// The values that are not built into the program: read from the settings file at start-up.
#pragma once

#include <string>

struct TRequestSettings {
    std::string Passphrase;  // the request passphrase, exactly 8 bytes (Windows-1252)
    std::string OrderMail;   // the maker's order mailbox, shown in the instructions
    std::string TechMail;    // the maker's technical-information address
    std::string FtpHost, FtpLogin, FtpPassword;
    std::string FtpUploadTarget;  // defaults to FtpHost + "/xReadmeAcq.txt"

    TRequestSettings() = default;
    TRequestSettings(const TRequestSettings&) = delete;
    TRequestSettings& operator=(const TRequestSettings&) = delete;
    TRequestSettings(TRequestSettings&& Other) noexcept;
    TRequestSettings& operator=(TRequestSettings&& Other) noexcept;
    ~TRequestSettings() { Wipe(); }

    // Overwrites and empties the secrets.
    void Wipe();
};

inline constexpr std::size_t RequestPassphraseLength = 8;
