// The maker's table of request files: one record per file, as CSV (RFC 4180) or a JSON array, in UTF-8.
#pragma once

#include <string>
#include <vector>

#include "request/request_record.h"

namespace qmxcrypt {

struct NamedRequest {
    std::string File;  // as given on the command line
    qmx::request::TRequestRecord Record;
};

// A header row ("file" and the field names), then a row per request; rows end with CRLF. A value that
// a spreadsheet would take for a formula gets a leading "'".
std::string RequestTableCsv(const std::vector<NamedRequest>& Requests);
// An array of objects with the keys "file" and the field names.
std::string RequestTableJson(const std::vector<NamedRequest>& Requests);

}  // namespace qmxcrypt
