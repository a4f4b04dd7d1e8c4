// What the program says to a school when it cannot go on: in Italian, then in English, what happened and
// what to do, in plain words; the technical detail (the setting, the file, the rule, QMXREG_CONFIG)
// follows under "Dettagli / Details:". UTF-8 text, as the detail (file names) comes; the forms show it
// in Windows-1252 and, on Linux, print it on stderr too.
#pragma once

#include <string>

namespace qmx::request {

// No settings file was found: where the school gets one (the zip on Windows, the example under
// /usr/share/doc/qmxreg/ on Linux: school_messages_*.cpp).
std::string SettingsMissingMessage(const std::string& Detail);
// A settings file that cannot be read, or a setting missing or invalid in it.
std::string SettingsInvalidMessage(const std::string& Detail);
// One of the request's files could not be written into the working folder.
std::string FileNotWrittenMessage(const std::string& Detail);

// The message on standard error, lines ending in "\n": a program started from a menu shows its boxes,
// one started from a terminal also leaves the text where it can be read again and copied.
void EchoToStderr(const std::string& Message);

// The platform's half: what a school does to get a settings file, Italian and English.
std::string SettingsMissingAdvice();

}  // namespace qmx::request
