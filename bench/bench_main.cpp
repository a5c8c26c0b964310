// Runs the benchmarks as Google Benchmark's own main does, with its reporters and flags, but
// exits 1 when a benchmark stopped with an error.
#include <benchmark/benchmark.h>

#include <atomic>
#include <iostream>

#include "bench_errors.hpp"

namespace platterun::bench {

namespace {
std::atomic<bool> Stopped{false};
} // namespace

void StopWithError(benchmark::State& state, const char* why) {
    Stopped = true;
    std::cerr << "platterun_bench: " << why << '\n';
    state.SkipWithError(why);
}

bool AnyStoppedWithError() {
    return Stopped;
}

} // namespace platterun::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return platterun::bench::AnyStoppedWithError() ? 1 : 0;
}
