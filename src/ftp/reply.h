// Replies of an FTP server (RFC 959, 4.2): a three-digit code and text, either on one line ("200 Ok") or
// over several lines that begin with "123-" and end with the first line that begins with the same code and
// a space ("123 End"); the lines in between may hold anything.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qmx::ftp {

struct Reply {
    int Code = 0;
    std::vector<std::string> Lines;  // as received, without their line ends

    // Every line, joined by "\n": what an error carrying this reply says.
    std::string Text() const;
};

// Turns the bytes of a control connection into replies, in whatever pieces they arrive. Memory stays
// bounded against a server that never ends a line or a multi-line reply: both raise FtpError.
class ReplyParser {
public:
    static constexpr std::size_t MaxLineLength = 8192;  // bytes, without the line end
    static constexpr std::size_t MaxReplyLines = 1024;

    // Takes received bytes; throws FtpError on a malformed reply line or one of the bounds above.
    void Feed(std::string_view Bytes);
    // The next complete reply, if one has arrived.
    std::optional<Reply> Next();
    // Forgets everything received so far.
    void Reset();

private:
    void TakeLine(std::string Line);

    std::string fPartial;        // the line being received
    std::optional<Reply> fOpen;  // a multi-line reply waiting for its last line
    std::deque<Reply> fComplete;
};

// The name in a "257" reply: the text between the first double quote and the next single one, a doubled
// quote inside standing for one quote. Empty when the line holds no quote.
std::string QuotedName(std::string_view Line);

// The data port of a "227" reply ("h1,h2,h3,h4,p1,p2", the first six numbers after the code) or of a
// "229" reply ("(|||port|)"); nothing when the reply does not hold one.
std::optional<int> PassivePort(std::string_view Line);
std::optional<int> ExtendedPassivePort(std::string_view Line);

}  // namespace qmx::ftp
