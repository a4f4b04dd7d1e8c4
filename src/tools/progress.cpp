#include "progress.h"

#include <cstdio>
#include <string>
#include <utility>

#include "console.h"

using namespace qmx::workbench;

namespace qmxcrypt {

ProgressLine::ProgressLine(std::string Verb) : Verb(std::move(Verb)), Terminal(console::StderrIsTerminal()) {}

ProgressLine::~ProgressLine() {
    if (Width > 0) console::EraseLine(Width);
}

FileProgress ProgressLine::Callback() {
    if (!Terminal) return {};
    return [this](uint64_t Done, uint64_t Total) { Show(Done, Total); };
}

void ProgressLine::Show(uint64_t Done, uint64_t Total) {
    if (Total < LongFile) return;
    const int Percent = int(Done * 100 / Total);
    if (Percent == Last) return;
    Last = Percent;
    const std::string Line = Verb + ": " + std::to_string(Percent) + "%";
    Width = Line.size();
    std::fprintf(stderr, "\r%s", Line.c_str());
    std::fflush(stderr);
}

}  // namespace qmxcrypt
