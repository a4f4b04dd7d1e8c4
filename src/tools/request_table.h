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

// A request's bytes in CodePage (1252 unless the request came from a system of another) as UTF-8, with
// every control character shown as an escape ("\x1b", "\u009b"): what the sender typed can neither move
// the maker's cursor nor talk to the terminal.
std::string VisibleText(const std::string& Bytes, int CodePage);

// A byte-order mark (spreadsheets take the file for UTF-8 by it), a header row ("file" and the field
// names), then a row per request; rows end with CRLF; values as VisibleText shows them. A value that a
// spreadsheet would take for a formula gets a leading "'", one it would take for a number or a date
// (a serial "00001E05", an address "192.0.2.7") is written as the text formula ="..." so that it
// stays as written.
std::string RequestTableCsv(const std::vector<NamedRequest>& Requests, int CodePage = 1252);
// An array of objects with the keys "file" and the field names; control characters as JSON escapes.
std::string RequestTableJson(const std::vector<NamedRequest>& Requests, int CodePage = 1252);

}  // namespace qmxcrypt
