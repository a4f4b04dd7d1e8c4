#include "request/settings_file.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <utility>

#include "base/cp1252.h"
#include "base/utf16.h"
#include "platform/files.h"
#include "request/settings_search.h"

namespace qmx::request {

namespace {

// A carriage return is not a blank here: one left at the end of a secret stays in the value and is
// refused as a control character.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A view, not a copy: the text may be a secret.
std::string_view Trimmed(std::string_view Text) {
    std::size_t begin = 0, end = Text.size();
    while (begin < end && IsBlank(Text[begin])) ++begin;
    while (end > begin && IsBlank(Text[end - 1])) --end;
    return Text.substr(begin, end - begin);
}

// The name of a "[section]" line, which a comment may follow; nothing for any other line. Carriage
// returns at its end (a file saved again in text mode) are passed over there.
std::optional<std::string_view> SectionName(std::string_view Line, const char** Malformed = nullptr) {
    while (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
    const std::string_view text = Trimmed(Line);
    if (text.empty() || text.front() != '[') return std::nullopt;
    const std::size_t close = text.find(']');
    const std::string_view rest = close == std::string_view::npos ? "" : Trimmed(text.substr(close + 1));
    const char* why = close == std::string_view::npos ? "a section header without its closing \"]\""
                      : !rest.empty() && rest.front() != ';' && rest.front() != '#'
                          ? "text after a section header that is not a comment"
                          : nullptr;
    if (Malformed) *Malformed = why;
    if (why) return std::nullopt;
    return Trimmed(text.substr(1, close - 1));
}

// Calls Visit(line, number) for every line of Bytes, without its line break (LF, or CR LF), numbered
// from 1.
template <class Visitor>
void ForEachLine(std::string_view Bytes, Visitor&& Visit) {
    std::size_t number = 0;
    for (std::size_t start = 0; start < Bytes.size();) {
        std::size_t end = Bytes.find('\n', start);
        if (end == std::string::npos) end = Bytes.size();
        std::size_t stop = end;
        if (stop > start && Bytes[stop - 1] == '\r') --stop;
        Visit(Bytes.substr(start, stop - start), ++number);
        start = end + 1;
    }
}

bool SameName(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i) {
        // Folds ASCII letters only, so the result does not depend on the locale.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
        if (lower(A[i]) != lower(B[i])) return false;
    }
    return true;
}

// A value as the rules read it, or the rule it breaks.
struct TValue {
    bool Present = false;
    qmx::Secret Text;  // Windows-1252
    // Points to a string literal with the rule's wording; null while no rule is broken.
    const char* Broken = nullptr;
};

class TReader {
public:
    TReader(const TIniFile& File, std::string FileName) : fFile(File), fFileName(std::move(FileName)) {}

    // Reads Section/Key; a secret follows the stricter rules (see the header).
    void Read(const char* Section, const char* Key, bool Secret, TValue& Out) {
        // raw will point into these strings, so the vector has to live until Interpret has run.
        const std::vector<qmx::Secret> lines = fFile.SectionLines(Section);
        std::string_view raw;
        int count = 0;
        for (const qmx::Secret& secretLine : lines) {
            const std::string_view line = secretLine.view();
            const std::string_view text = Trimmed(line);
            if (text.empty() || text[0] == ';' || text[0] == '#') continue;
            const std::size_t equals = line.find('=');
            // The name is what stands before the first "="; later ones belong to the value.
            if (equals == std::string::npos || !SameName(Trimmed(line.substr(0, equals)), Key)) continue;
            // The first setting of a key counts. Counting goes on so that a secret set twice can
            // be refused below.
            if (++count == 1) raw = line.substr(equals + 1);
        }
        // Out stays untouched for an absent key, so its empty Text tells the caller to report it
        // or keep the default.
        if (count == 0) return;
        Out.Present = true;
        Interpret(raw, Secret, Out);
        if (Secret && count > 1) Out.Broken = "is set more than once";
    }

    std::string Missing(const char* Name) const {
        return std::string("The setting \"") + Name + "\" is missing or empty in the settings file " +
               fFileName + ".";
    }
    std::string Invalid(const char* Name, const char* Rule) const {
        return std::string("The setting \"") + Name + "\" in the settings file " + fFileName + " must be " +
               Rule + ".";
    }
    std::string Broken(const char* Name, const char* Rule) const {
        return std::string("The setting \"") + Name + "\" in the settings file " + fFileName + " " + Rule +
               ".";
    }
    std::string Malformed(std::size_t Line, const char* Why) const {
        return "Line " + std::to_string(Line) + " of the settings file " + fFileName +
               " is malformed: " + Why + ".";
    }

private:
    static void Interpret(std::string_view Raw, bool Secret, TValue& Out) {
        std::string_view value = Trimmed(Raw);
        const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
        if (quoted) {
            value = value.substr(1, value.size() - 2);
        } else if (Secret && !value.empty() && value.front() == '"') {
            Out.Broken = "starts with a double quote that does not end the value";
        } else if (Secret && value.size() != Raw.size()) {
            Out.Broken = "has blanks at its start or end (write the value in double quotes to keep them)";
        }
        if (!Secret) {
            Out.Text = Cp1252FromUtf8(value);
            return;
        }
        const Cp1252Verdict verdict = Cp1252FromUtf8Exactly(value, Out.Text);
        if (Out.Broken) return;
        if (verdict != Cp1252Verdict::Converted)
            Out.Broken = "holds characters outside the Windows-1252 code page or is not valid UTF-8";
        else if (HoldsControlCharacter(Out.Text.view()))
            Out.Broken =
                "holds a control character (a carriage return, a tab, NUL or the like), which no one can "
                "type";
    }

    // C0 controls, DEL, and the C1 controls that stand for the code page's five undefined bytes.
    static bool HoldsControlCharacter(std::string_view Cp1252) {
        for (const char c : Cp1252) {
            const auto b = uint8_t(c);
            if (b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
                return true;
        }
        return false;
    }

    const TIniFile& fFile;
    std::string fFileName;
};

// The optional connection settings of the FTP form; an absent one keeps its default.
bool ReadFtpOptions(TReader& Reader, TRequestSettings& Out, std::string& Error) {
    TValue port;
    Reader.Read("ftp", "port", false, port);
    if (!port.Text.empty()) {
        std::size_t used = 0;
        int number = 0;
        try {
            // stoi throws on text without a number and on overflow, and stops at the first
            // character it cannot use: "21x" leaves used at 2 against a length of 3, which is
            // refused.
            number = std::stoi(port.Text, &used);
        } catch (const std::exception&) {
            // Zero cannot equal the length of a non-empty text, so the test below reports the
            // failure.
            used = 0;
        }
        if (used != port.Text.size() || number < 1 || number > 65535) {
            Error = Reader.Invalid("ftp/port", "a port number from 1 to 65535");
            return false;
        }
        Out.FtpPort = number;
    }
    TValue passive;
    Reader.Read("ftp", "passive", false, passive);
    if (!passive.Text.empty()) {
        std::string word = passive.Text;
        for (char& c : word) c = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
        const bool on = word == "true" || word == "yes" || word == "1";
        const bool off = word == "false" || word == "no" || word == "0";
        if (!on && !off) {
            Error = Reader.Invalid("ftp/passive", "true or false");
            return false;
        }
        Out.FtpPassive = on;
    }
    const std::pair<const char*, std::chrono::milliseconds*> timeouts[] = {
        {"connect_timeout", &Out.FtpConnectTimeout},
        {"reply_timeout", &Out.FtpReplyTimeout},
        {"data_timeout", &Out.FtpDataTimeout},
    };
    for (const auto& [key, timeout] : timeouts) {
        TValue text;
        Reader.Read("ftp", key, false, text);
        if (text.Text.empty()) continue;
        std::istringstream in(text.Text);
        // The classic locale makes "." the decimal point whatever the global locale is.
        in.imbue(std::locale::classic());
        double seconds = 0;
        in >> seconds;
        // Only whitespace may follow the number: "2.5" passes, "2.5 s" does not.
        const bool whole = in && (in >> std::ws).eof();
        // The lower limit is one millisecond, so no accepted value rounds to zero; 2.5 becomes
        // 2500. Written as a negated range, the test would refuse NaN too.
        if (!whole || !(seconds >= 0.001 && seconds <= 86400)) {
            const std::string name = std::string("ftp/") + key;
            Error = Reader.Invalid(name.c_str(), "a number of seconds from 0.001 to 86400");
            return false;
        }
        *timeout = std::chrono::milliseconds(std::llround(seconds * 1000));
    }
    return true;
}

}  // namespace

std::optional<TIniFile> TIniFile::Open(const std::string& FileName) {
    // Read straight into buffers of ours, wiped when done.
    qmx::InFile in;
    if (!in.Open(FileName)) return std::nullopt;
    TIniFile file;
    qmx::Secret chunk(4096);
    try {
        while (const std::size_t got = in.ReadFull(chunk.data(), chunk.size()))
            file.fBytes.append(chunk.view().substr(0, got));
    } catch (const qmx::FileError&) {
        return std::nullopt;
    }
    if (file.fBytes.view().substr(0, 3) == "\xEF\xBB\xBF")
        file.fBytes = qmx::Secret(file.fBytes.view().substr(3));
    return file;
}

std::vector<qmx::Secret> TIniFile::SectionLines(const std::string& Section) const {
    std::vector<qmx::Secret> lines;
    bool inside = false;
    ForEachLine(fBytes.view(), [&](std::string_view Line, std::size_t) {
        if (const auto name = SectionName(Line))
            inside = SameName(*name, Section);
        else if (inside)
            lines.emplace_back(Line);
    });
    return lines;
}

std::size_t TIniFile::MalformedLine(bool Nul, const char*& Why) const {
    std::size_t found = 0;
    ForEachLine(fBytes.view(), [&](std::string_view Line, std::size_t Number) {
        if (found) return;
        const char* why = nullptr;
        SectionName(Line, &why);
        if (!why && Nul && Line.find('\0') != std::string_view::npos)
            why = "it holds a NUL byte, which no text holds";
        if (why) {
            found = Number;
            Why = why;
        }
    });
    return found;
}

TSettingsResult ReadSettings(const TIniFile& File, const std::string& FileName) {
    TSettingsResult result;
    result.Path = FileName;
    std::string& Error = result.Error;
    TReader reader(File, FileName);
    const char* why = nullptr;
    // A header cut short would move the keys after it into the section before.
    if (const std::size_t line = File.MalformedLine(false, why)) {
        Error = reader.Malformed(line, why);
        return result;
    }

    TValue passphrase;
    reader.Read("request", "passphrase", true, passphrase);
    if (passphrase.Text.empty() && !passphrase.Broken) {
        Error = reader.Missing("request/passphrase");
        return result;
    }
    if (passphrase.Broken) {
        Error = reader.Broken("request/passphrase", passphrase.Broken);
        return result;
    }
    if (passphrase.Text.size() != RequestPassphraseLength) {
        Error = reader.Invalid("request/passphrase", "exactly 8 characters of the Windows-1252 code page");
        return result;
    }

    TValue password;
    reader.Read("ftp", "password", true, password);
    if (password.Broken) {
        Error = reader.Broken("ftp/password", password.Broken);
        return result;
    }
    // The secrets have their own rule for NUL (a control character); any other value would be cut at it.
    if (const std::size_t line = File.MalformedLine(true, why)) {
        Error = reader.Malformed(line, why);
        return result;
    }

    TValue orderMail, techMail;
    reader.Read("request", "order_mail", false, orderMail);
    reader.Read("request", "tech_mail", false, techMail);
    for (const auto& [name, value] :
         {std::pair{"request/order_mail", &orderMail}, std::pair{"request/tech_mail", &techMail}})
        if (value->Text.empty()) {
            Error = reader.Missing(name);
            return result;
        }

    TRequestSettings ftp;
    if (!ReadFtpOptions(reader, ftp, Error)) return result;

    TValue host, login, target;
    reader.Read("ftp", "host", false, host);
    reader.Read("ftp", "login", false, login);
    reader.Read("ftp", "upload_target", false, target);

    TRequestSettings& Settings = result.Settings;
    Settings.Passphrase = std::move(passphrase.Text);
    Settings.OrderMail = orderMail.Text;
    Settings.TechMail = techMail.Text;
    Settings.FtpHost = host.Text;
    Settings.FtpLogin = login.Text;
    Settings.FtpPassword = std::move(password.Text);
    Settings.FtpUploadTarget = target.Text;
    if (Settings.FtpUploadTarget.empty() && !Settings.FtpHost.empty())
        Settings.FtpUploadTarget = DefaultUploadTarget(Settings.FtpHost);
    Settings.FtpPort = ftp.FtpPort;
    Settings.FtpPassive = ftp.FtpPassive;
    Settings.FtpConnectTimeout = ftp.FtpConnectTimeout;
    Settings.FtpReplyTimeout = ftp.FtpReplyTimeout;
    Settings.FtpDataTimeout = ftp.FtpDataTimeout;
    return result;
}

TSettingsResult FindSettings(const std::vector<std::string>& Candidates) {
    const std::optional<std::string> found = FirstSettingsFile(Candidates);
    if (!found) {
        TSettingsResult result;
        result.Error = NoSettingsFileMessage(Candidates);
        return result;
    }
    return LoadSettings(*found);
}

TSettingsResult LoadSettings(const std::string& Path) {
    std::error_code error;
    std::optional<TIniFile> file;
    if (std::filesystem::is_regular_file(qmx::NativePath(Path), error)) file = TIniFile::Open(Path);
    if (!file) {
        TSettingsResult result;
        result.Path = Path;
        result.Error = "The settings file " + Path +
                       " does not exist or cannot be read (set QMXREG_CONFIG to its path).";
        return result;
    }
    return ReadSettings(*file, Path);
}

}  // namespace qmx::request
