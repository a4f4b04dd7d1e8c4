#include "system/machine.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace qmx::system {

namespace {

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The views point into the text behind Line and are valid only as long as it lives. Runs of blanks
// give no empty fields.
std::vector<std::string_view> Fields(std::string_view Line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < Line.size()) {
        while (i < Line.size() && Line[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < Line.size() && Line[i] != ' ') ++i;
        if (i > start) out.push_back(Line.substr(start, i - start));
    }
    return out;
}

}  // namespace

std::optional<std::pair<unsigned, unsigned>> RootDeviceNumbers(std::string_view MountInfo) {
    // Each line: id parent major:minor root mount-point options ...
    std::optional<std::pair<unsigned, unsigned>> found;
    std::istringstream lines{std::string(MountInfo)};
    for (std::string line; std::getline(lines, line);) {
        const auto fields = Fields(line);
        if (fields.size() < 5 || fields[4] != "/") continue;
        unsigned major = 0, minor = 0;
        char colon = 0;
        std::istringstream numbers{std::string(fields[2])};
        // A field such as "8:1" is read as 8, the colon and 1; a line that does not parse leaves
        // an earlier match in place.
        if (numbers >> major >> colon >> minor && colon == ':') found = std::pair{major, minor};
    }
    return found;
}

std::optional<uint32_t> SerialFromUuid(std::string_view Uuid) {
    std::string digits;
    for (char c : Uuid)
        if (IsHex(c))
            digits += c;
        else if (c != '-')
            return std::nullopt;
    if (digits.size() < 8) return std::nullopt;
    const bool ntfs = digits.size() == 16 && Uuid.size() == 16;
    return uint32_t(std::stoul(ntfs ? digits.substr(8) : digits.substr(0, 8), nullptr, 16));
}

std::string DecodeUdevName(std::string_view Name) {
    std::string out;
    for (std::size_t i = 0; i < Name.size(); ++i) {
        if (Name[i] == '\\' && i + 3 < Name.size() && Name[i + 1] == 'x' && IsHex(Name[i + 2]) &&
            IsHex(Name[i + 3])) {
            out += char(std::stoi(std::string(Name.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            out += Name[i];
        }
    }
    return out;
}

std::string GuidFromMachineId(std::string_view MachineId) {
    while (!MachineId.empty() && std::isspace(static_cast<unsigned char>(MachineId.back())))
        MachineId.remove_suffix(1);
    if (MachineId.size() != 32) return {};
    for (char c : MachineId)
        if (!IsHex(c)) return {};
    std::string guid = "{";
    for (std::size_t i = 0; i < MachineId.size(); ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) guid += '-';
        guid += MachineId[i];
    }
    return guid += '}';
}

}  // namespace qmx::system
