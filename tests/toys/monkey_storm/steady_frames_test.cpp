// A toy left alone allocates nothing in its steady frames: every frame's own
// work (text, the UI walks, physics, the SDK queue, the stages) runs on kept
// room. Counted on the main thread only, so the workers' progress (which
// follows the wall clock) cannot change the figure.
#include <gtest/gtest.h>

#include <string>

#include "app/storm_run.h"
#include "bench/toy_frames/alloc_count.h"
#include "engine/core/log.h"
#include "engine/ui/text_prebake.h"
#include "toys/catalogue.h"

namespace {

constexpr int warm_up_frames = 120;
constexpr int counted_frames = 60;

class SteadyFrames : public ::testing::TestWithParam<std::string> {
 protected:
  SteadyFrames() { engine::Log::set_echo(false); }
  ~SteadyFrames() override { engine::Log::set_echo(true); }
};

TEST_P(SteadyFrames, AllocateNothing) {
  app::StormRun run(1);
  ASSERT_TRUE(run.hold(GetParam()));
  ASSERT_TRUE(run.step().ok);
  // The glyphs the long-lived panels queue at the start, made as the splash would let the worker.
  run.engine().service<engine::GlyphQueue>().finish();
  for (int i = 0; i < warm_up_frames; ++i) ASSERT_TRUE(run.step().ok);
  int allocating = 0;
  uint64_t most = 0;
  for (int i = 0; i < counted_frames; ++i) {
    const uint64_t before = bench::thread_allocations();
    const app::StormRun::Frame f = run.step();
    const uint64_t made = bench::thread_allocations() - before;
    ASSERT_TRUE(f.ok);
    ASSERT_FALSE(f.switched);
    allocating += made > 0;
    most = std::max(most, made);
  }
  EXPECT_EQ(allocating, 0) << "frames of " << counted_frames << " allocated, at most " << most << " in one";
}

std::vector<std::string> toy_scenes() {
  std::vector<std::string> out;
  for (const shell::CatalogueEntry& toy : toys::game_catalogue()) out.push_back(toy.scene);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Toys, SteadyFrames, ::testing::ValuesIn(toy_scenes()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
