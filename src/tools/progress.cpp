#include "progress.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace qmxcrypt {

ProgressLine::ProgressLine(std::string Verb) : Verb(std::move(Verb)), Terminal(isatty(STDERR_FILENO) == 1) {}

ProgressLine::~ProgressLine() {
    if (Drawn) std::fputs("\r\033[K", stderr);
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
    Drawn = true;
    std::fprintf(stderr, "\r%s: %d%%", Verb.c_str(), Percent);
    std::fflush(stderr);
}

}  // namespace qmxcrypt
