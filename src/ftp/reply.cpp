#include "ftp/reply.h"

#include "ftp/error.h"

namespace qmx::ftp {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The code that opens Line: three digits, the first 1 to 5, followed by the end of the line, a space or
// a hyphen. Returns 0 when the line does not open a reply.
int CodeOf(std::string_view Line) {
    if (Line.size() < 3 || !IsDigit(Line[0]) || !IsDigit(Line[1]) || !IsDigit(Line[2])) return 0;
    if (Line[0] < '1' || Line[0] > '5') return 0;
    if (Line.size() > 3 && Line[3] != ' ' && Line[3] != '-') return 0;
    return (Line[0] - '0') * 100 + (Line[1] - '0') * 10 + (Line[2] - '0');
}

// A short, printable excerpt of a line the client could not understand, for the error message.
std::string Excerpt(std::string_view Line) {
    std::string Out;
    for (char c : Line.substr(0, 60)) Out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return Out;
}

}  // namespace

std::string Reply::Text() const {
    std::string Out;
    for (const std::string& Line : Lines) {
        if (!Out.empty()) Out += '\n';
        Out += Line;
    }
    return Out;
}

void ReplyParser::Feed(std::string_view Bytes) {
    while (!Bytes.empty()) {
        std::size_t End = Bytes.find('\n');
        std::string_view Piece = Bytes.substr(0, End);
        if (fPartial.size() + Piece.size() > MaxLineLength + 1)  // + 1: the CR of the line end
            throw FtpError("Reply line from the server too long");
        fPartial.append(Piece);
        if (End == std::string_view::npos) return;
        Bytes.remove_prefix(End + 1);
        if (!fPartial.empty() && fPartial.back() == '\r') fPartial.pop_back();
        if (fPartial.size() > MaxLineLength) throw FtpError("Reply line from the server too long");
        TakeLine(std::move(fPartial));
        fPartial.clear();
    }
}

void ReplyParser::TakeLine(std::string Line) {
    if (fOpen) {
        // Inside a multi-line reply only "<same code> " (or the bare code) ends it.
        const bool Last =
            Line.size() >= 3 && CodeOf(Line) == fOpen->Code && (Line.size() == 3 || Line[3] == ' ');
        fOpen->Lines.push_back(std::move(Line));
        if (Last) {
            fComplete.push_back(std::move(*fOpen));
            fOpen.reset();
        } else if (fOpen->Lines.size() >= MaxReplyLines) {
            throw FtpError("Multi-line reply from the server too long");
        }
        return;
    }
    const int Code = CodeOf(Line);
    if (Code == 0) throw FtpError("Invalid reply from the server: \"" + Excerpt(Line) + "\"");
    const bool First = Line.size() > 3 && Line[3] == '-';
    Reply R{Code, {}};
    R.Lines.push_back(std::move(Line));
    if (First)
        fOpen = std::move(R);
    else
        fComplete.push_back(std::move(R));
}

std::optional<Reply> ReplyParser::Next() {
    if (fComplete.empty()) return std::nullopt;
    Reply R = std::move(fComplete.front());
    fComplete.pop_front();
    return R;
}

void ReplyParser::Reset() {
    fPartial.clear();
    fOpen.reset();
    fComplete.clear();
}

std::string QuotedName(std::string_view Line) {
    std::size_t At = Line.find('"');
    if (At == std::string_view::npos) return {};
    std::string Name;
    for (++At; At < Line.size(); ++At) {
        if (Line[At] == '"') {
            if (At + 1 < Line.size() && Line[At + 1] == '"') {
                Name += '"';
                ++At;
                continue;
            }
            break;
        }
        Name += Line[At];
    }
    return Name;
}

namespace {

// Reads a decimal number of at most Max at Line[At], moving At past it.
std::optional<int> NumberAt(std::string_view Line, std::size_t& At, int Max) {
    if (At >= Line.size() || !IsDigit(Line[At])) return std::nullopt;
    int Value = 0;
    for (; At < Line.size() && IsDigit(Line[At]); ++At) {
        Value = Value * 10 + (Line[At] - '0');
        if (Value > Max) return std::nullopt;
    }
    return Value;
}

}  // namespace

std::optional<int> PassivePort(std::string_view Line) {
    // Servers differ in what surrounds the numbers, so look for the first digit after the code.
    std::size_t At = 3;
    while (At < Line.size() && !IsDigit(Line[At])) ++At;
    int Numbers[6];
    for (int i = 0; i < 6; ++i) {
        if (i > 0) {
            if (At >= Line.size() || Line[At] != ',') return std::nullopt;
            ++At;
        }
        auto N = NumberAt(Line, At, 255);
        if (!N) return std::nullopt;
        Numbers[i] = *N;
    }
    const int Port = Numbers[4] * 256 + Numbers[5];
    if (Port == 0) return std::nullopt;
    return Port;
}

std::optional<int> ExtendedPassivePort(std::string_view Line) {
    std::size_t At = Line.find("|||");
    if (At == std::string_view::npos) return std::nullopt;
    At += 3;
    auto Port = NumberAt(Line, At, 65535);
    if (!Port || *Port == 0 || At >= Line.size() || Line[At] != '|') return std::nullopt;
    return Port;
}

}  // namespace qmx::ftp
