// The program's one exception type: a message text and nothing else. The files' FileError
// (platform/files.h) and the FTP client's FtpError derive from it. Form handlers catch it at the event
// boundary and show the text; the command-line tool prints it.
#pragma once

#include <stdexcept>
#include <string>

namespace qmx {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& Msg) : std::runtime_error(Msg) {}
};

}  // namespace qmx
