#pragma once
// The shape every engine-against-raw-library benchmark shares: one timed run of
// each side as Google Benchmark cases, then the best of several runs taken in
// turns (so both see the same machine) and the ratio engine/raw.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace bench {

struct Run {
  double seconds = 0;  // the timed steps (the first step is not timed)
  float mean_height = 0;  // equal on both sides when they simulate the same world
};

using RunFn = Run (*)();

inline int engine_vs_raw_main(int argc, char** argv, const std::string& title, int steps, RunFn engine, RunFn raw) {
  benchmark::RegisterBenchmark("BM_Engine", [engine](benchmark::State& s) {
    for (auto _ : s) s.SetIterationTime(engine().seconds);
  })->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Raw", [raw](benchmark::State& s) {
    for (auto _ : s) s.SetIterationTime(raw().seconds);
  })->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  constexpr int repetitions = 7;
  Run best_engine{1e9, 0}, best_raw{1e9, 0};
  for (int i = 0; i < repetitions; ++i) {
    const Run a = engine();
    const Run b = raw();
    if (a.seconds < best_engine.seconds) best_engine = a;
    if (b.seconds < best_raw.seconds) best_raw = b;
  }
  std::printf("%s, %d steps (first untimed), best of %d\n", title.c_str(), steps, repetitions);
  std::printf("  engine %.2f ms (%.1f us/step), mean height %.3f\n", best_engine.seconds * 1e3,
              best_engine.seconds * 1e6 / (steps - 1), double(best_engine.mean_height));
  std::printf("  raw    %.2f ms (%.1f us/step), mean height %.3f\n", best_raw.seconds * 1e3,
              best_raw.seconds * 1e6 / (steps - 1), double(best_raw.mean_height));
  std::printf("  same simulation: %s\n", best_engine.mean_height == best_raw.mean_height ? "yes" : "no");
  std::printf("  ratio engine/raw %.3f (goal <= 1.15)\n", best_engine.seconds / best_raw.seconds);
  return 0;
}

}  // namespace bench
