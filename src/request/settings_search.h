// Where the request program looks for its settings file, in order, and what it says when none is there.
// Window-free: the caller hands over the environment and the program's folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qmx::request {

struct TSettingsEnvironment {
    std::optional<std::string> QmxregConfig;   // QMXREG_CONFIG
    std::optional<std::string> XdgConfigHome;  // XDG_CONFIG_HOME
    std::optional<std::string> XdgConfigDirs;  // XDG_CONFIG_DIRS, colon-separated
    std::optional<std::string> Home;           // HOME
    std::string ProgramFolder;                 // the folder of the running program
};

// The settings files to try, first match wins. A QMXREG_CONFIG that is set names the only one: a file
// asked for by name never silently gives way to another. Otherwise qmxreg.ini beside the program, then
// qmxreg/qmxreg.ini in the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), then in each
// of the system's ($XDG_CONFIG_DIRS, else /etc/xdg). Empty and relative XDG values are ignored, as the
// XDG base directory rules ask.
std::vector<std::string> SettingsSearchPath(const TSettingsEnvironment& Env);

// The first of Candidates that is a regular file, if any.
std::optional<std::string> FirstSettingsFile(const std::vector<std::string>& Candidates);

// "No settings file was found. Looked at, in this order: A, B, C (set QMXREG_CONFIG to a settings
// file's path)."
std::string NoSettingsFileMessage(const std::vector<std::string>& Candidates);

// The warning for a settings file that holds the FTP password while its group or others may read it,
// or empty. Permissions as std::filesystem reports them on POSIX.
std::string ExposedPasswordWarning(const std::string& FileName, std::filesystem::perms Permissions,
                                   bool HoldsFtpPassword);

}  // namespace qmx::request
