// The manual page (packaging/qmxcrypt.1) and the bash completion (packaging/qmxcrypt.bash-completion)
// against what the built qmxcrypt says of itself: every command of `qmxcrypt --help` is in the manual's
// synopsis and commands and among the completion's commands, and the manual lists the algorithms as
// `qmxcrypt list` names them. The Debian package installs both files.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "qmxcrypt_fixture.h"

using namespace qmxtest;

namespace {

using Words = std::vector<std::string>;

std::string Packaging(const std::string& Name) {
    const std::string Text = ReadFile(fs::path(QMX_PACKAGING_DIR) / Name);
    EXPECT_FALSE(Text.empty()) << Name;
    return Text;
}

// The manual's source with roff's "\-" read as "-".
std::string Manual() { return std::regex_replace(Packaging("qmxcrypt.1"), std::regex(R"(\\-)"), "-"); }

// The lines of the manual's section NAME, from its ".SH" line to the next.
Words Section(const std::string& Page, const std::string& Name) {
    Words lines;
    bool in = false;
    std::istringstream Lines(Page);
    for (std::string line; std::getline(Lines, line);) {
        if (line.rfind(".SH", 0) == 0)
            in = line == ".SH " + Name;
        else if (in)
            lines.push_back(line);
    }
    EXPECT_FALSE(lines.empty()) << "no section " << Name;
    return lines;
}

// The words of Text (runs of letters, digits and "-", a "-" not first) in order.
Words WordsOf(const std::string& Text) {
    Words words;
    const std::regex Word("[A-Za-z0-9][A-Za-z0-9-]*");
    for (std::sregex_iterator it(Text.begin(), Text.end(), Word), end; it != end; ++it)
        words.push_back(it->str());
    return words;
}

std::set<std::string> SetOf(const Words& W) { return {W.begin(), W.end()}; }

std::string Joined(const Words& Lines) {
    std::string text;
    for (const auto& line : Lines) text += line + " ";
    return text;
}

TEST_F(Qmxcrypt, ManualAndCompletionNameEveryCommandOfTheHelp) {
    const Result help = Run("--help");
    ASSERT_EQ(help.Status, 0) << help.Err;
    std::set<std::string> commands;
    const std::regex Usage(R"(^\s+qmxcrypt ([a-z][a-z-]*))");
    std::istringstream Lines(help.Out);
    for (std::string line; std::getline(Lines, line);)
        if (std::smatch m; std::regex_search(line, m, Usage)) commands.insert(m[1]);
    ASSERT_TRUE(commands.count("list") && commands.count("info")) << help.Out;

    const std::string Page = Manual();
    // Each command has an entry of its own (the line after ".TP" names one or two), and a synopsis line.
    std::set<std::string> described;
    const Words Entries = Section(Page, "COMMANDS");
    for (std::size_t i = 0; i + 1 < Entries.size(); ++i)
        if (Entries[i] == ".TP")
            for (const auto& w : WordsOf(Entries[i + 1])) described.insert(w);
    described.erase("B");
    described.erase("BR");
    EXPECT_EQ(described, commands) << "the manual's COMMANDS entries against qmxcrypt --help";
    const std::set<std::string> Synopsis = SetOf(WordsOf(Joined(Section(Page, "SYNOPSIS"))));
    for (const auto& c : commands) EXPECT_TRUE(Synopsis.count(c)) << c << " is not in the manual's synopsis";

    std::smatch m;
    const std::string Completion = Packaging("qmxcrypt.bash-completion");
    ASSERT_TRUE(std::regex_search(Completion, m, std::regex(R"re(local commands="([^"]*)")re")))
        << Completion;
    EXPECT_EQ(SetOf(WordsOf(m[1])), commands) << "the completion's commands against qmxcrypt --help";
}

TEST_F(Qmxcrypt, ManualNamesTheAlgorithmsAsListDoes) {
    const Result list = Run("list");
    ASSERT_EQ(list.Status, 0) << list.Err;
    Words ciphers, hashes;
    std::istringstream Lines(list.Out);
    for (std::string kind, name, rest; Lines >> kind >> name && std::getline(Lines, rest);)
        (kind == "cipher" ? ciphers : hashes).push_back(name);

    // "the block ciphers (A, B, ...) and hashes (C, ...)" in the description, in the order of the list.
    const std::string Description = Joined(Section(Manual(), "DESCRIPTION"));
    std::smatch c, h;
    ASSERT_TRUE(std::regex_search(Description, c, std::regex(R"(block ciphers \(([^)]*)\))"))) << Description;
    ASSERT_TRUE(std::regex_search(Description, h, std::regex(R"(hashes \(([^)]*)\))"))) << Description;
    EXPECT_EQ(WordsOf(c[1]), ciphers) << "the manual's ciphers against qmxcrypt list";
    EXPECT_EQ(WordsOf(h[1]), hashes) << "the manual's hashes against qmxcrypt list";
}

}  // namespace
