// A benchmark that finds the work it times to be wrong (a frame that differs from the game's)
// stops with StopWithError: the benchmark program then fails, so that a comparison made here can
// fail a run, in ctest as in scripts/bench.
#pragma once

#include <benchmark/benchmark.h>

namespace platterun::bench {

void StopWithError(benchmark::State& state, const char* why);

// Whether any benchmark stopped with an error.
bool AnyStoppedWithError();

} // namespace platterun::bench
