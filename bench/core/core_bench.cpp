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

// Component look-ups on an object of a typical UI node's make-up: by a base
// class (found on the last component) and for a type it does not have, as the
// engine answers them and as a dynamic_cast scan of the components would.
struct Panel : engine::Behaviour {};
struct Badge : engine::Behaviour {};
struct Glow : engine::Behaviour {};
struct Missing : engine::Behaviour {};
struct Shiny : engine::Behaviour {};
struct Label final : Shiny {};

struct LookupObject {
  engine::Engine e;
  engine::Object* o = nullptr;
  LookupObject() {
    o = e.create("node");
    o->add_component<Panel>();
    o->add_component<Badge>();
    o->add_component<Glow>();
    o->add_component<Label>();
  }
};

template <class T>
T* scan_with_dynamic_cast(const engine::Object& o) {
  for (const auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

void BM_GetComponent(benchmark::State& state) {
  LookupObject l;
  for (auto _ : state) {
    benchmark::DoNotOptimize(l.o->get_component<Shiny>());
    benchmark::DoNotOptimize(l.o->get_component<Missing>());
  }
}
BENCHMARK(BM_GetComponent);

void BM_GetComponentByDynamicCast(benchmark::State& state) {
  LookupObject l;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scan_with_dynamic_cast<Shiny>(*l.o));
    benchmark::DoNotOptimize(scan_with_dynamic_cast<Missing>(*l.o));
  }
}
BENCHMARK(BM_GetComponentByDynamicCast);

}  // namespace

BENCHMARK_MAIN();
