// The settings file: an INI file found in the places SettingsCandidates lists (the rules of reading it:
// request/settings_source.h).
//
//   [request]  passphrase (exactly 8 characters), order_mail, tech_mail
//   [ftp]      host, login, password, upload_target (default: host + "/xReadmeAcq.txt"), and optionally
//              port (21), passive (false), connect_timeout, reply_timeout, data_timeout (seconds, 30 each)
#pragma once

#include <string>
#include <vector>

#include "request/settings.h"

// The settings files to try, in order, the first that exists wins (settings_path_*.cpp). On Linux the
// search of request/settings_search.h: QMXREG_CONFIG alone when set, else beside the program, the
// user's configuration folder, the system's. On Windows QMXREG_CONFIG when set, else qmxreg.ini beside
// the program (QMXReg_Ord2.exe).
std::vector<std::string> SettingsCandidates();

// Loads the first of Candidates that exists into Settings and names it in Path. False with a message
// when none exists (every place looked at, in order), or as LoadSettings says.
bool FindSettings(const std::vector<std::string>& Candidates, TRequestSettings& Settings, std::string& Path,
                  std::string& Error);

// Reads the settings at Path into Settings. False with a message that names the setting and the file
// when the file or a request setting is missing or invalid; the message never holds a value.
bool LoadSettings(const std::string& Path, TRequestSettings& Settings, std::string& Error);

// Warns on standard error when the file at Path holds the FTP password and others may read it (POSIX
// permissions; nothing to say on Windows, whose files carry no such bits).
void WarnIfPasswordExposed(const std::string& Path, const TRequestSettings& Settings);
