#include "request/request_record.h"

#include "request/request_text.h"

namespace qmx::request {

TRequestRecord RecordFromRequestLines(const std::vector<std::string>& Lines) {
    TRequestRecord Record;
    std::size_t Count = Lines.size();
    while (Count > RequestLineCount && Lines[Count - 1].empty()) --Count;
    if (Lines.empty() || Lines[0] != RequestHeading) {
        Record.Error = "wrong passphrase, or not a request file (its first line is not the heading)";
    } else if (Count < RequestLineCount) {
        Record.Error =
            "cut short: " + std::to_string(Count) + " of " + std::to_string(RequestLineCount) + " lines";
    } else if (Count > RequestLineCount) {
        Record.Error =
            std::to_string(Count) + " lines where a request has " + std::to_string(RequestLineCount);
    }
    for (std::size_t n = 1; Record.Ok() && n < RequestLineCount; ++n) {
        const std::string Tag = RequestTag(n);
        if (Lines[n].compare(0, Tag.size(), Tag) != 0)
            Record.Error = "line " + std::to_string(n + 1) + " lacks its tag \"" + Tag + "\"";
        else
            Record.Fields[n - 1] = Lines[n].substr(Tag.size());
    }
    if (!Record.Ok()) Record.Fields = {};
    return Record;
}

}  // namespace qmx::request
