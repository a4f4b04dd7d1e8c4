// main() of qmx_bench: Google Benchmark's, except that a row ended by an error (SkipWithError: a file
// operation that failed, a registered algorithm without a peer name) makes the exit status 1. Every row is
// shown as usual; the rows in error are named again on standard error at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using benchmark::BenchmarkReporter;

// Hands everything to the display the flags choose and notes the rows in error.
class ErrorRows final : public BenchmarkReporter {
public:
    explicit ErrorRows(std::unique_ptr<BenchmarkReporter> Shown) : fShown(std::move(Shown)) {}
    bool ReportContext(const Context& C) override { return fShown->ReportContext(C); }
    void ReportRuns(const std::vector<Run>& Runs) override {
        for (const auto& R : Runs)
            if (R.error_occurred) Failed.push_back(R.benchmark_name() + ": " + R.error_message);
        fShown->ReportRuns(Runs);
    }
    void Finalize() override { fShown->Finalize(); }

    std::vector<std::string> Failed;

private:
    std::unique_ptr<BenchmarkReporter> fShown;
};

// The last value given to --NAME=VALUE, or Default.
std::string_view Flag(int argc, char** argv, std::string_view Name, std::string_view Default) {
    std::string_view Value = Default;
    for (int i = 1; i < argc; ++i) {
        const std::string_view Arg(argv[i]);
        if (Arg.size() > Name.size() + 3 && Arg.substr(0, 2) == "--" && Arg.substr(2, Name.size()) == Name &&
            Arg[Name.size() + 2] == '=')
            Value = Arg.substr(Name.size() + 3);
    }
    return Value;
}

bool Yes(std::string_view V) { return V == "true" || V == "yes" || V == "1"; }

// The display the library itself would make from --benchmark_format (console or json; its csv is
// deprecated), --benchmark_color and --benchmark_counters_tabular, read before Initialize takes them out
// of argv. Nothing for another format.
std::unique_ptr<BenchmarkReporter> Display(int argc, char** argv) {
    const std::string_view Format = Flag(argc, argv, "benchmark_format", "console");
    if (Format == "json") return std::make_unique<benchmark::JSONReporter>();
    if (Format != "console") return nullptr;
    const std::string_view Color = Flag(argc, argv, "benchmark_color", "auto");
    int Options = benchmark::ConsoleReporter::OO_None;
    if (Color == "auto" ? isatty(STDOUT_FILENO) != 0 : Yes(Color))
        Options |= benchmark::ConsoleReporter::OO_Color;
    if (Yes(Flag(argc, argv, "benchmark_counters_tabular", "false")))
        Options |= benchmark::ConsoleReporter::OO_Tabular;
    return std::make_unique<benchmark::ConsoleReporter>(benchmark::ConsoleReporter::OutputOptions(Options));
}

}  // namespace

int main(int argc, char** argv) {
    auto Shown = Display(argc, argv);
    if (!Shown) {
        std::fprintf(stderr, "%s: --benchmark_format: console or json\n", argv[0]);
        return 1;
    }
    ErrorRows Reporter(std::move(Shown));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();
    for (const auto& Row : Reporter.Failed) std::fprintf(stderr, "error row: %s\n", Row.c_str());
    return Reporter.Failed.empty() ? 0 : 1;
}
