#include "progress.h"

#include <cstdio>
#include <string>
#include <utility>

#include "console.h"

using namespace qmx::workbench;

namespace qmxcrypt {

ProgressLine::ProgressLine(std::string Verb)
    : fVerb(std::move(Verb)), fTerminal(console::StderrIsTerminal()) {}

ProgressLine::~ProgressLine() {
    if (fWidth > 0) console::EraseLine(fWidth);
}

FileProgress ProgressLine::Callback() {
    if (!fTerminal) return {};
    return [this](uint64_t Done, uint64_t Total) { Show(Done, Total); };
}

void ProgressLine::Show(uint64_t Done, uint64_t Total) {
    if (Total < LongFile) return;
    // Total is at least LongFile here, so this never divides by zero.
    const int Percent = int(Done * 100 / Total);
    if (Percent == fLast) return;
    fLast = Percent;
    const std::string Line = fVerb + ": " + std::to_string(Percent) + "%";
    fWidth = Line.size();
    std::fprintf(stderr, "\r%s", Line.c_str());
    std::fflush(stderr);
}

}  // namespace qmxcrypt
