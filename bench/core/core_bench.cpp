// One frame of the engine with many live behaviours: the per-behaviour cost of
// the update loop (fixed, update and late passes plus the frame's bookkeeping).
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"

namespace {

struct Spinner : engine::Behaviour {
  float angle = 0;
  void update() override { angle += 1.0f; }
};

void BM_FrameWithLiveBehaviours(benchmark::State& state) {
  engine::Engine e;
  const auto n = state.range(0);
  for (int64_t i = 0; i < n; ++i) e.create("s")->add_component<Spinner>();
  e.step(0.016f);  // the first frame starts everyone; not measured
  for (auto _ : state) {
    e.step(1.0f / 60.0f);
  }
  // Seconds per behaviour update, printed with an SI prefix (n = nanoseconds).
  state.counters["per_behaviour"] = benchmark::Counter(
      double(state.iterations()) * double(n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithLiveBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
