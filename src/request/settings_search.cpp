#include "request/settings_search.h"

#include "base/utf16.h"

namespace qmx::request {

namespace {

const char* const Relative = "qmxreg/qmxreg.ini";

bool Usable(const std::optional<std::string>& Folder) {
    return Folder && !Folder->empty() && (*Folder)[0] == '/';
}

std::string Joined(const std::string& Folder, const std::string& Name) {
    return (std::filesystem::path(Folder) / Name).string();
}

}  // namespace

std::vector<std::string> SettingsSearchPath(const TSettingsEnvironment& Env) {
    if (Env.QmxregConfig && !Env.QmxregConfig->empty()) return {*Env.QmxregConfig};
    std::vector<std::string> Candidates{Joined(Env.ProgramFolder, "qmxreg.ini")};
    if (Usable(Env.XdgConfigHome))
        Candidates.push_back(Joined(*Env.XdgConfigHome, Relative));
    else if (Env.Home && !Env.Home->empty())
        Candidates.push_back(Joined(Joined(*Env.Home, ".config"), Relative));
    std::vector<std::string> SystemFolders;
    // A failed find gives npos, which min cuts to the text's size, so the last entry needs no
    // colon after it. "/a::/b" gives "/a", "" and "/b", and Usable drops the empty one. From then
    // stands at 7, past the size of 6, and the loop ends.
    for (std::size_t From = 0; Env.XdgConfigDirs && From <= Env.XdgConfigDirs->size();) {
        const std::size_t To = std::min(Env.XdgConfigDirs->find(':', From), Env.XdgConfigDirs->size());
        const std::string Folder = Env.XdgConfigDirs->substr(From, To - From);
        if (Usable(Folder)) SystemFolders.push_back(Folder);
        From = To + 1;
    }
    if (SystemFolders.empty()) SystemFolders.push_back("/etc/xdg");
    for (const auto& Folder : SystemFolders) Candidates.push_back(Joined(Folder, Relative));
    return Candidates;
}

std::optional<std::string> FirstSettingsFile(const std::vector<std::string>& Candidates) {
    for (const auto& Candidate : Candidates) {
        std::error_code Error;
        if (std::filesystem::is_regular_file(qmx::NativePath(Candidate), Error)) return Candidate;
    }
    return std::nullopt;
}

std::string NoSettingsFileMessage(const std::vector<std::string>& Candidates) {
    std::string Message = "No settings file was found. Looked at, in this order: ";
    for (std::size_t i = 0; i < Candidates.size(); ++i) Message += (i ? ", " : "") + Candidates[i];
    return Message += " (set QMXREG_CONFIG to a settings file's path).";
}

std::string ExposedPasswordWarning(const std::string& FileName, std::filesystem::perms Permissions,
                                   bool HoldsFtpPassword) {
    using std::filesystem::perms;
    if (!HoldsFtpPassword || (Permissions & (perms::group_read | perms::others_read)) == perms::none)
        return {};
    return "Warning: the settings file " + FileName +
           " holds the FTP password and other users can read it (chmod go-r " + FileName + ").";
}

}  // namespace qmx::request
