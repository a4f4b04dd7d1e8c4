#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "request/settings_source.h"

namespace {

// The settings file through the platform's own INI support. Windows hands back every "key=value" line
// of a section with comments, blank lines and the blanks around "=" and at the ends left out; quotes
// stay, so the rules of settings_source.h read a quoted value exactly.
class TProfileFile final : public TSettingsSource {
public:
    explicit TProfileFile(std::string Path) : fPath(std::move(Path)) {}

    std::vector<std::string> SectionLines(const std::string& Section) override {
        std::vector<char> buffer(4096);
        DWORD length = 0;
        for (;;) {
            length = GetPrivateProfileSectionA(Section.c_str(), buffer.data(), DWORD(buffer.size()), fPath.c_str());
            if (length + 2 < buffer.size()) break;
            SecureZeroMemory(buffer.data(), buffer.size());
            buffer.assign(buffer.size() * 2, '\0');
        }
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < length && buffer[at];) {
            const std::string line(buffer.data() + at);
            at += line.size() + 1;
            lines.push_back(line);
        }
        SecureZeroMemory(buffer.data(), buffer.size());
        return lines;
    }

private:
    std::string fPath;
};

}  // namespace

std::unique_ptr<TSettingsSource> OpenSettingsFile(const std::string& Path) {
    // A name without a folder would be looked up in the Windows folder: the full name is given.
    std::vector<char> full(MAX_PATH);
    DWORD length = GetFullPathNameA(Path.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length + 1);
        length = GetFullPathNameA(Path.c_str(), DWORD(full.size()), full.data(), nullptr);
    }
    if (length == 0 || length >= full.size()) return nullptr;
    const DWORD attributes = GetFileAttributesA(full.data());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return nullptr;
    return std::make_unique<TProfileFile>(std::string(full.data(), length));
}
