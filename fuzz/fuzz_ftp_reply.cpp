// The FTP reply parser on any bytes from a control connection, cut into pieces as the input says.
// Checked: only FtpError is thrown; every reply has a valid code, bounded lines and a bounded count;
// the pieces make no difference (the same replies, or an error, as when fed one byte at a time); the
// helpers that read names and ports from a reply stay inside their ranges.
//
// Input: byte 0 is the piece length (1 to 256), the rest the bytes received.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ftp/error.h"
#include "ftp/reply.h"
#include "fuzz_check.h"

using qmx::ftp::Reply;
using qmx::ftp::ReplyParser;

namespace {

struct Outcome {
    std::vector<Reply> Replies;
    bool Failed = false;
};

Outcome Parse(std::string_view Bytes, std::size_t Piece) {
    Outcome Out;
    ReplyParser Parser;
    try {
        for (std::size_t At = 0; At < Bytes.size(); At += Piece) {
            Parser.Feed(Bytes.substr(At, Piece));
            while (auto R = Parser.Next()) Out.Replies.push_back(std::move(*R));
        }
    } catch (const qmx::ftp::FtpError&) {
        Out.Failed = true;
        while (auto R = Parser.Next()) Out.Replies.push_back(std::move(*R));
    }
    return Out;
}

bool SameReplies(const std::vector<Reply>& A, const std::vector<Reply>& B) {
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i)
        if (A[i].Code != B[i].Code || A[i].Lines != B[i].Lines) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    if (Size == 0) return 0;
    const std::size_t Piece = std::size_t(Data[0]) + 1;
    const std::string_view Bytes(reinterpret_cast<const char*>(Data + 1), Size - 1);

    const Outcome Cut = Parse(Bytes, Piece);
    for (const Reply& R : Cut.Replies) {
        FUZZ_CHECK(R.Code >= 100 && R.Code <= 599);
        FUZZ_CHECK(!R.Lines.empty() && R.Lines.size() <= ReplyParser::MaxReplyLines);
        for (const std::string& Line : R.Lines) {
            FUZZ_CHECK(Line.size() <= ReplyParser::MaxLineLength);
            FUZZ_CHECK(Line.find('\n') == std::string::npos);
            FUZZ_CHECK(qmx::ftp::QuotedName(Line).size() <= Line.size());
            for (auto Port : {qmx::ftp::PassivePort(Line), qmx::ftp::ExtendedPassivePort(Line)})
                if (Port) FUZZ_CHECK(*Port >= 1 && *Port <= 65535);
        }
    }
    if (Piece != 1) {
        const Outcome Drip = Parse(Bytes, 1);
        FUZZ_CHECK(Drip.Failed == Cut.Failed);
        FUZZ_CHECK(SameReplies(Drip.Replies, Cut.Replies));
    }
    return 0;
}
