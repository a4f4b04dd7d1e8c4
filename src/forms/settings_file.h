// The settings file: an INI file named by QMXREG_CONFIG, or qmxreg.ini beside the program (the rules of
// reading it: request/settings_source.h).
//
//   [request]  passphrase (exactly 8 characters), order_mail, tech_mail
//   [ftp]      host, login, password, upload_target (default: host + "/xReadmeAcq.txt"), and optionally
//              port (21), passive (false), connect_timeout, reply_timeout, data_timeout (seconds, 30 each)
#pragma once

#include <string>

#include "request/settings.h"

std::string SettingsFilePath();

// Reads the settings at Path into Settings. False with a message that names the setting and the file
// when the file or a request setting is missing or invalid; the message never holds a value.
bool LoadSettings(const std::string& Path, TRequestSettings& Settings, std::string& Error);
