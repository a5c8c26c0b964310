// Runs the benchmarks as Google Benchmark's own main does, but a benchmark that stops with an
// error (a frame that differs from the game's) makes the program fail: a comparison that cannot
// fail the run would check nothing.
#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

class TErrorCounter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            if (run.error_occurred) {
                Errors.push_back(run.benchmark_name() + ": " + run.error_message);
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }

    std::vector<std::string> Errors;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    TErrorCounter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const std::string& error : reporter.Errors) {
        std::cerr << "platterun_bench: " << error << '\n';
    }
    return reporter.Errors.empty() ? 0 : 1;
}
