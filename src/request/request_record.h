// A request file's lines read back by the maker: the heading checked, the tags taken off, the nine
// values after them by name.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace qmx::request {

inline constexpr std::size_t RequestLineCount = 10;
inline constexpr std::size_t RequestFieldCount = RequestLineCount - 1;

// The names of the values of lines 2 to 10, as the maker's tables head their columns.
inline constexpr std::array<const char*, RequestFieldCount> RequestFieldNames{
    "date_time",      // the request's date and time, as the user's locale wrote it
    "ip_address",     // the local IPv4 address, or empty
    "name",           // name, " - ", surname or company
    "street",         // the street address
    "city_country",   // the city row's three boxes, blank-separated, as written
    "email",          //
    "product",        // the product code with its word-processor suffix
    "volume_serial",  // eight hexadecimal digits
    "hw_profile",     // the hardware-profile identifier without braces
};

struct TRequestRecord {
    std::array<std::string, RequestFieldCount> Fields;  // Windows-1252 bytes, as in the request
    std::string Error;                                  // why the lines are no request; empty when they are
    bool Ok() const { return Error.empty(); }
};

// The decrypted lines of a request file to its record. The first line must be the heading exactly:
// with the wrong passphrase or a file that is no request it decrypts to other bytes. Then each line
// must begin with its tag (" %n& "), and there must be ten of them (empty lines after the tenth are
// tolerated, as editors add them).
TRequestRecord RecordFromRequestLines(const std::vector<std::string>& Lines);

}  // namespace qmx::request
