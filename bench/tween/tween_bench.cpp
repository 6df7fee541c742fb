// The tween stage of one frame: the cost of each running tween's update, against
// a hand-written loop that writes the same eased positions straight to the transforms.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/tweens.h"

namespace {

using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

// Seconds per tween update, printed with an SI prefix (n = nanoseconds).
void per_tween(benchmark::State& state, int64_t n) {
  state.counters["per_tween"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * n);
}

// Objects spread out so their transforms do not sit side by side in memory.
std::vector<engine::Object*> make_objects(engine::Engine& e, int64_t n, engine::Transform* parent = nullptr) {
  std::vector<engine::Object*> objects;
  for (int64_t i = 0; i < n; ++i) {
    objects.push_back(e.create("o", parent));
    e.create("filler");
  }
  return objects;
}

void BM_MoveTweens(benchmark::State& state) {
  engine::Engine e;
  auto& tw = e.service<engine::Tweens>();
  const int64_t n = state.range(0);
  for (engine::Object* o : make_objects(e, n))
    tw.move(o, Vec3(float(n), 1, 2), 2.0f).set_loops(-1, engine::LoopType::yoyo);
  tw.update(kFrame, kFrame);  // starts every tween (reads start values); not measured
  for (auto _ : state) tw.update(kFrame, kFrame);
  per_tween(state, n);
}
BENCHMARK(BM_MoveTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// World moves of children: every write goes through the parent's inverse matrix.
void BM_MoveTweensUnderParent(benchmark::State& state) {
  engine::Engine e;
  auto& tw = e.service<engine::Tweens>();
  const int64_t n = state.range(0);
  engine::Object* parent = e.create("parent");
  parent->transform().set_position({1, 2, 3});
  for (engine::Object* o : make_objects(e, n, &parent->transform()))
    tw.move(o, Vec3(5, 1, 2), 2.0f).set_loops(-1, engine::LoopType::yoyo);
  tw.update(kFrame, kFrame);
  for (auto _ : state) tw.update(kFrame, kFrame);
  per_tween(state, n);
}
BENCHMARK(BM_MoveTweensUnderParent)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor: the same eased writes with no pool, handles, loops or callbacks.
void BM_HandWrittenMoves(benchmark::State& state) {
  engine::Engine e;
  const int64_t n = state.range(0);
  struct Move {
    engine::Transform* t;
    Vec3 from, change;
  };
  std::vector<Move> moves;
  for (engine::Object* o : make_objects(e, n)) moves.push_back({&o->transform(), Vec3(0), Vec3(float(n), 1, 2)});
  float elapsed = 0;
  for (auto _ : state) {
    elapsed += kFrame;
    if (elapsed > 2) elapsed -= 2;
    const float u = engine::ease(engine::kDefaultEase, elapsed / 2);
    for (Move& m : moves) m.t->set_position(m.from + m.change * u);
    benchmark::ClobberMemory();
  }
  per_tween(state, n);
}
BENCHMARK(BM_HandWrittenMoves)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A whole engine frame with 1000 tweens, for scale against the stage alone.
void BM_FrameWithMoveTweens(benchmark::State& state) {
  engine::Engine e;
  auto& tw = e.service<engine::Tweens>();
  const int64_t n = state.range(0);
  for (engine::Object* o : make_objects(e, n)) tw.move(o, Vec3(5, 1, 2), 2.0f).set_loops(-1, engine::LoopType::yoyo);
  e.step(kFrame);
  for (auto _ : state) e.step(kFrame);
  per_tween(state, n);
}
BENCHMARK(BM_FrameWithMoveTweens)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
