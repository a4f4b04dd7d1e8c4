// Reading the settings file. The file is an INI file in UTF-8; where its lines come from is behind
// TSettingsSource (the portable reader here, or a platform's own INI calls), and one set of rules reads
// the values from those lines on every platform:
//
// - "[section]" starts a section (a comment may follow it on its line); "key=value" sets a key; lines
//   starting with ";" or "#" are comments.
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
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "request/settings.h"

class TSettingsSource {
public:
    virtual ~TSettingsSource() = default;
    // The lines of Section as written in the file (key lines, comments, blank lines), without their
    // line breaks; empty when the file has no such section.
    virtual std::vector<qmx::Secret> SectionLines(const std::string& Section) = 0;
};

// The portable reader: the whole file read once, through a buffer of its own; its bytes (secrets among
// them) are wiped when it goes, and so is every copy made on the way.
class TIniFile final : public TSettingsSource {
public:
    // Nothing when the file cannot be read.
    static std::optional<TIniFile> Open(const std::string& FileName);

    std::vector<qmx::Secret> SectionLines(const std::string& Section) override;

private:
    TIniFile() = default;
    qmx::Secret fBytes;
};

// Reads the request program's settings from Source into Settings. False with a message naming the
// setting, the file (FileName) and the rule broken when a setting is missing or invalid; the message
// never holds a value.
bool ReadSettings(TSettingsSource& Source, const std::string& FileName, TRequestSettings& Settings, std::string& Error);
