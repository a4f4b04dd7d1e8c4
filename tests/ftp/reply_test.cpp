/*
 * Checks how bytes of an FTP control connection become replies, and how a folder name or a data
 * port is read out of one reply line. Bytes go into a ReplyParser through Feed, which throws
 * FtpError as soon as it meets a malformed or oversized line, and finished replies come out
 * through Next, which gives nothing while a reply is still open. The parser keeps its state
 * between calls, so each check starts with a new one. The field readers are plain functions of a
 * single line and need no parser.
 */
#include "ftp/reply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ftp/error.h"

using qmx::ftp::FtpError;
using qmx::ftp::Reply;
using qmx::ftp::ReplyParser;

namespace {

// Feeds Bytes in pieces of Step bytes (0: all at once) and collects every complete reply.
std::vector<Reply> ParseAll(const std::string& Bytes, std::size_t Step) {
    ReplyParser Parser;
    std::vector<Reply> Out;
    // Empty input would make the piece 0, but the loop is then never entered, so it cannot spin in
    // place.
    const std::size_t Piece = Step == 0 ? Bytes.size() : Step;
    for (std::size_t At = 0; At < Bytes.size(); At += Piece) {
        // One piece may finish several replies, so Next is called until it is empty. substr
        // shortens the last piece by itself.
        Parser.Feed(std::string_view(Bytes).substr(At, Piece));
        while (auto R = Parser.Next()) Out.push_back(*R);
    }
    return Out;
}

struct ParseCase {
    const char* Name;
    std::string Bytes;
    // A reply left unfinished at the end of Bytes is not listed.
    std::vector<std::pair<int, std::string>> Replies;  // code and Text() of each complete reply
};

// Without it the test framework prints the case's raw bytes, padding included.
void PrintTo(const ParseCase& C, std::ostream* Out) { *Out << C.Name; }

class ReplyParserCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ReplyParserCases, GivesTheSameRepliesHoweverTheBytesArrive) {
    const ParseCase& C = GetParam();
    // With 1, every CR arrives apart from its LF. With 7, the 19 bytes of "220 Service ready\r\n"
    // arrive as 7, 7 and 5.
    for (std::size_t Step : {0, 1, 2, 7}) {
        SCOPED_TRACE("pieces of " + std::to_string(Step));
        const std::vector<Reply> Got = ParseAll(C.Bytes, Step);
        // An ASSERT, since the loop below indexes both lists by the same i.
        ASSERT_EQ(Got.size(), C.Replies.size());
        for (std::size_t i = 0; i < Got.size(); ++i) {
            EXPECT_EQ(Got[i].Code, C.Replies[i].first);
            EXPECT_EQ(Got[i].Text(), C.Replies[i].second);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyParserCases,
    ::testing::Values(
        ParseCase{"SingleLine", "220 Service ready\r\n", {{220, "220 Service ready"}}},
        ParseCase{"BareLineFeedAndBareCode", "200 Ok\n230\r\n", {{200, "200 Ok"}, {230, "230"}}},
        ParseCase{"IncompleteLineIsNotYetAReply",
                  "331 Password required\r\n257 \"/x\"",
                  {{331, "331 Password required"}}},
        ParseCase{"MultiLine",
                  "211-Features:\r\n MDTM\r\n SIZE\r\n211 End\r\n",
                  {{211, "211-Features:\n MDTM\n SIZE\n211 End"}}},
        // Inside a multi-line reply only the same code with a space ends it; other codes, the same code
        // with a hyphen, and lines that are no reply at all are text.
        ParseCase{"ContinuationLinesThatLookLikeReplies",
                  "220-Welcome\r\n230 not the end\r\n220-still going\r\n\r\n220x\r\n220 Ready\r\n",
                  {{220, "220-Welcome\n230 not the end\n220-still going\n\n220x\n220 Ready"}}},
        ParseCase{"MultiLineThenSingleLine",
                  "150-Opening\r\n150 data connection\r\n226 Done\r\n",
                  {{150, "150-Opening\n150 data connection"}, {226, "226 Done"}}},
        ParseCase{"BytesBeyondLatin1Kept", "550 \xe8 inesistente\r\n", {{550, "550 \xe8 inesistente"}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ReplyParser, RejectsWhatIsNoReply) {
    // Each entry is a complete line, so Feed itself must refuse it. The first digit has to be 1 to
    // 5, and the code must be followed by a space, a hyphen or the line end.
    const std::vector<std::string> Garbage = {
        "HTTP/1.1 400 Bad Request\r\n",
        "\r\n",
        "22 short\r\n",
        "2200 four digits\r\n",
        "600 no such class\r\n",
        "099 nor this\r\n",
        "abc def\r\n",
        "220_Hello\r\n",
    };
    for (const std::string& Bytes : Garbage) {
        ReplyParser Parser;
        EXPECT_THROW(Parser.Feed(Bytes), FtpError) << Bytes;
    }
}

TEST(ReplyParser, BoundsWhatAHostileServerCanMakeItHold) {
    {
        SCOPED_TRACE("a line without end, fed in small pieces");
        ReplyParser Parser;
        const std::string Piece(1000, 'x');
        Parser.Feed("220-");
        // No line feed ever comes, so the limit has to count what earlier calls left behind, not
        // just the current piece.
        EXPECT_THROW(for (std::size_t Sent = 0; Sent <= 2 * ReplyParser::MaxLineLength; Sent += Piece.size())
                         Parser.Feed(Piece),
                     FtpError);
    }
    {
        SCOPED_TRACE("a multi-line reply without end");
        ReplyParser Parser;
        Parser.Feed("220-Hello\r\n");
        // The lines are short, so only the count of lines can trip here.
        EXPECT_THROW(
            for (std::size_t Lines = 0; Lines <= ReplyParser::MaxReplyLines; ++Lines) Parser.Feed("more\r\n"),
            FtpError);
    }
    {
        SCOPED_TRACE("the longest line allowed still passes");
        ReplyParser Parser;
        // The code and space take 4 characters, so the line is exactly MaxLineLength long without
        // its CR LF.
        const std::string Line = "200 " + std::string(ReplyParser::MaxLineLength - 4, 'y');
        Parser.Feed(Line + "\r\n");
        ASSERT_TRUE(Parser.Next());
    }
}

TEST(ReplyParser, ResetForgetsAHalfReply) {
    ReplyParser Parser;
    Parser.Feed("220-Hello\r\nhalf");
    // Both the open 220 reply and the partial line must go. Otherwise "half200 Ok" would be one
    // more text line of the 220 reply, and Next would give nothing.
    Parser.Reset();
    Parser.Feed("200 Ok\r\n");
    auto R = Parser.Next();
    ASSERT_TRUE(R);
    EXPECT_EQ(R->Text(), "200 Ok");
}

// An empty result stands both for an empty name and for a line without quotes, so callers cannot
// tell them apart.
TEST(ReplyFields, QuotedName) {
    const std::vector<std::pair<std::string, std::string>> Cases = {
        {"257 \"/home/qmx\" is the current directory.", "/home/qmx"},
        {"257 \"/\"", "/"},
        {"257 \"/a \"\"quoted\"\" name\" is current", "/a \"quoted\" name"},  // doubled quotes stand for one
        {"257 \"\" empty", ""},
        {"257 no quotes at all", ""},
        {"257 \"/unterminated", "/unterminated"},
    };
    for (const auto& [Line, Name] : Cases) EXPECT_EQ(qmx::ftp::QuotedName(Line), Name) << Line;
}

TEST(ReplyFields, PassivePorts) {
    // The port is the fifth number times 256 plus the sixth: 195 * 256 + 80 = 50000. A number
    // above 255, fewer than six numbers or port 0 gives no port.
    const std::vector<std::pair<std::string, std::optional<int>>> Pasv = {
        {"227 Entering Passive Mode (127,0,0,1,195,80).", 195 * 256 + 80},
        {"227 Entering Passive Mode 10,1,2,3,0,21", 21},
        {"227 =127,0,0,1,4,1", 4 * 256 + 1},
        {"227 Entering Passive Mode (127,0,0,1,256,80).", std::nullopt},
        {"227 Entering Passive Mode (127,0,0,1,80).", std::nullopt},
        {"227 Entering Passive Mode (127,0,0,1,0,0).", std::nullopt},
        {"227 Entering Passive Mode.", std::nullopt},
    };
    for (const auto& [Line, Port] : Pasv) EXPECT_EQ(qmx::ftp::PassivePort(Line), Port) << Line;
    // The port stands between the third and fourth bar; without the closing bar, or above 65535,
    // there is none.
    const std::vector<std::pair<std::string, std::optional<int>>> Epsv = {
        {"229 Entering Extended Passive Mode (|||6446|)", 6446},
        {"229 Entering Extended Passive Mode (|||65536|)", std::nullopt},
        {"229 Entering Extended Passive Mode (|||6446)", std::nullopt},
        {"229 Entering Extended Passive Mode", std::nullopt},
    };
    for (const auto& [Line, Port] : Epsv) EXPECT_EQ(qmx::ftp::ExtendedPassivePort(Line), Port) << Line;
}

}  // namespace
