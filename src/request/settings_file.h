// The settings file of the request program: an INI file in UTF-8, looked for in the places
// SettingsCandidates lists, and the one set of rules that reads its values on every platform.
//
//   [request]  passphrase (exactly 8 characters), order_mail, tech_mail
//   [ftp]      host, login, password, upload_target (default: host + "/xReadmeAcq.txt"), and optionally
//              port (21), passive (false), connect_timeout, reply_timeout, data_timeout (seconds, 30 each)
//
// - "[section]" starts a section (a comment may follow it on its line); "key=value" sets a key; lines
//   starting with ";" or "#" are comments. A line starting with "[" that is no such header, and a NUL
//   byte in any line, make the file refused, naming the line.
//   Section and key names ignore letter case.
// - A value is the text after the first "=" up to the line end, blanks at either end removed; written
//   in double quotes, it is the text between them exactly. Nothing else is syntax: commas, "@",
//   semicolons and backslashes inside a value are part of it.
// - Values are converted to Windows-1252.
//
// A secret (the passphrase, the FTP password) must read back exactly as written, so it is refused,
// naming the rule, when it has blanks at either end outside quotes, starts with a quote it does not
// close, is set more than once, holds characters outside Windows-1252, is not valid UTF-8 or holds a
// control character (a carriage return left by a text editor, a tab, NUL), which no prompt could type.
//
// Windows reads the file with the same reader: the platform's INI calls (GetPrivateProfileSectionA) drop
// the blanks around a value and a doubled key before the rules see them, so a secret would not read back
// exactly as written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "request/settings.h"

namespace qmx::request {

// The file read once, through a buffer of its own; its bytes (secrets among them) are wiped when it goes,
// and so is every copy made on the way.
class TIniFile {
public:
    // Nothing when the file cannot be read.
    static std::optional<TIniFile> Open(const std::string& FileName);

    // The lines of Section as written in the file (key lines, comments, blank lines), without their
    // line breaks; empty when the file has no such section.
    std::vector<qmx::Secret> SectionLines(const std::string& Section) const;

    // The number (from 1) of the first line that is malformed, with Why set; 0 when none is. Malformed
    // is a "[" line that is no section header (its "]" missing, or text after it that is no comment)
    // and, when Nul, a line holding a NUL byte.
    std::size_t MalformedLine(bool Nul, const char*& Why) const;

private:
    TIniFile() = default;
    qmx::Secret fBytes;
};

// What reading the settings gives: the settings, or why there are none. An Error never holds a value.
struct TSettingsResult {
    TRequestSettings Settings;  // the defaults when Error is set
    std::string Path;           // the settings file read; empty when none was found
    std::string Error;          // empty when the settings were read

    bool Ok() const { return Error.empty(); }
};

// Reads the request program's settings from File, read from FileName. The Error names the setting, the
// file and the rule broken when a setting is missing or invalid.
TSettingsResult ReadSettings(const TIniFile& File, const std::string& FileName);

// The settings files to try, in order, the first that exists wins (settings_path_*.cpp). On Linux the
// search of request/settings_search.h: QMXREG_CONFIG alone when set, else beside the program, the
// user's configuration folder, the system's. On Windows QMXREG_CONFIG when set, else qmxreg.ini beside
// the program (QMXReg_Ord2.exe).
std::vector<std::string> SettingsCandidates();

// Loads the first of Candidates that exists. The Error names every place looked at, in order, when none
// exists (Path empty), or is as LoadSettings says.
TSettingsResult FindSettings(const std::vector<std::string>& Candidates);

// Reads the settings at Path. The Error names the setting and the file when the file or a request
// setting is missing or invalid.
TSettingsResult LoadSettings(const std::string& Path);

// Warns on standard error when the file at Path holds the FTP password and others may read it (POSIX
// permissions; nothing to say on Windows, whose files carry no such bits).
void WarnIfPasswordExposed(const std::string& Path, const TRequestSettings& Settings);

}  // namespace qmx::request
