// The error of the FTP layer. Its message is the server's reply when the server refused something
// (code and text, every line of a multi-line reply), otherwise the reason the client gives ("Not Connected",
// a time-out, a refused connection). It derives from the program's one exception type, so a form's event
// boundary shows it like any other error.
#pragma once

#include <string>

#include "base/exception.h"

namespace qmx::ftp {

class FtpError : public Exception {
public:
    explicit FtpError(const std::string& Msg, int ReplyCode = 0) : Exception(Msg), fReplyCode(ReplyCode) {}

    // The server's reply code, 0 when the error did not come from a reply.
    int ReplyCode() const { return fReplyCode; }

private:
    int fReplyCode;
};

// A fault of a connection (time-out, reset, closed by the peer, malformed reply): the connection cannot
// be used any further.
class ConnectionFault : public FtpError {
public:
    using FtpError::FtpError;
};

}  // namespace qmx::ftp
