// A progress line for long file commands: on stderr, only when stderr is a terminal, one update per
// percent, cleared when the command is over.
#pragma once

#include <cstdint>
#include <string>

#include "workbench/file_result.h"

namespace qmxcrypt {

class ProgressLine {
public:
    explicit ProgressLine(std::string Verb);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // The callback to pass to a workbench file command; empty when nothing is to be shown.
    qmx::workbench::FileProgress Callback();

private:
    void Show(uint64_t Done, uint64_t Total);

    // Files below this size are over too soon for a progress line to help.
    static constexpr uint64_t LongFile = uint64_t(16) << 20;
    std::string fVerb;
    bool fTerminal;
    std::size_t fWidth = 0;  // of the line drawn last; 0 before the first
    int fLast = -1;
};

}  // namespace qmxcrypt
