// The manual page (packaging/qmxcrypt.1) and the bash completion (packaging/qmxcrypt.bash-completion)
// against what the built qmxcrypt says of itself: every command of `qmxcrypt --help` is in the manual's
// synopsis and commands and among the completion's commands, and the manual lists the algorithms as
// `qmxcrypt list` names them. The Debian package installs both files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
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
std::string Manual() {
    std::string Page = Packaging("qmxcrypt.1");
    for (std::size_t At; (At = Page.find("\\-")) != std::string::npos;) Page.erase(At, 1);
    return Page;
}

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

std::string Joined(const Words& Lines) {
    std::string text;
    for (const auto& line : Lines) text += line + " ";
    return text;
}

// What stands between Open and the next Close after it in Text; nothing when either is missing.
std::optional<std::string> Between(const std::string& Text, const std::string& Open, char Close) {
    const std::size_t From = Text.find(Open);
    if (From == std::string::npos) return std::nullopt;
    const std::size_t Start = From + Open.size(), End = Text.find(Close, Start);
    if (End == std::string::npos) return std::nullopt;
    return Text.substr(Start, End - Start);
}

// The words of Text (runs of letters, digits and "-", not starting with "-") in order.
Words WordsOf(const std::string& Text) {
    Words words;
    const auto InWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; };
    for (std::size_t i = 0; i < Text.size();) {
        std::size_t End = i;
        if (Text[i] != '-')
            while (End < Text.size() && InWord(Text[End])) ++End;
        if (End > i) words.push_back(Text.substr(i, End - i));
        i = std::max(End, i + 1);
    }
    return words;
}

std::set<std::string> SetOf(const Words& W) { return {W.begin(), W.end()}; }

TEST_F(Qmxcrypt, ManualAndCompletionNameEveryCommandOfTheHelp) {
    const Result help = Run("--help");
    ASSERT_EQ(help.Status, 0) << help.Err;
    // The usage lines: "  qmxcrypt COMMAND ...".
    std::set<std::string> commands;
    std::istringstream Lines(help.Out);
    for (std::string line; std::getline(Lines, line);) {
        const Words words = WordsOf(line);
        if (line.rfind("  qmxcrypt ", 0) == 0 && words.size() > 1) commands.insert(words[1]);
    }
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

    const auto Completion = Between(Packaging("qmxcrypt.bash-completion"), "local commands=\"", '"');
    ASSERT_TRUE(Completion) << "no commands in the completion";
    EXPECT_EQ(SetOf(WordsOf(*Completion)), commands) << "the completion's commands against qmxcrypt --help";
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
    const auto Ciphers = Between(Description, "block ciphers (", ')');
    const auto Hashes = Between(Description, "hashes (", ')');
    ASSERT_TRUE(Ciphers && Hashes) << Description;
    EXPECT_EQ(WordsOf(*Ciphers), ciphers) << "the manual's ciphers against qmxcrypt list";
    EXPECT_EQ(WordsOf(*Hashes), hashes) << "the manual's hashes against qmxcrypt list";
}

}  // namespace
