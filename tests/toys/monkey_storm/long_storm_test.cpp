// Every toy of the game's catalogue under ten minutes of the monkey storm
// (36000 frames at 60 fps on the virtual clock) holds a bounded number of
// live things: after the first minute, which has seen the toy's effects,
// pools and item changes at least once, no later minute goes past the first
// one's peak by more than a small margin. The storm leaves the toy now and
// then (home, next toy) and the toy is opened again, so leftovers of a visit
// would pile up too. A toy joins by its catalogue entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "app/storm_run.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "toys/catalogue.h"

namespace {

constexpr uint64_t storm_seed = 3;
constexpr int fps = 60;
constexpr int minutes = 10;

// What is counted, with how far past the first minute's peak it may go.
struct Measure {
  const char* name;
  size_t margin;
  size_t (*read)(engine::Engine&);
};
const Measure measures[] = {
    // Objects and components alike (everything a handle can name).
    {"live objects and components", 32, [](engine::Engine&) { return engine::SlotTable::get().live_count(); }},
    {"running tweens", 8, [](engine::Engine& e) { return e.service<engine::Tweens>().active_count(); }},
    {"running routines", 8, [](engine::Engine& e) { return e.routine_count(); }},
};
constexpr size_t measure_count = std::size(measures);

class LongToyStorm : public ::testing::TestWithParam<std::string> {
 protected:
  LongToyStorm() { engine::Log::set_echo(false); }
  ~LongToyStorm() override { engine::Log::set_echo(true); }
};

TEST_P(LongToyStorm, TenMinutesHoldABoundedNumberOfLiveThings) {
  const std::string& toy = GetParam();
  app::StormRun run(storm_seed, fps);
  engine::Engine& e = run.engine();
  ASSERT_TRUE(run.hold(toy));
  run.set_storm(true);

  // peaks[m][i]: the highest reading of measure i during minute m.
  std::vector<std::array<size_t, measure_count>> peaks(minutes);
  for (int m = 0; m < minutes; ++m) {
    peaks[size_t(m)].fill(0);
    for (int f = 0; f < 60 * fps; ++f) {
      ASSERT_TRUE(run.step().ok) << "the game quit after " << run.frames() << " frames";
      for (size_t i = 0; i < measure_count; ++i)
        peaks[size_t(m)][i] = std::max(peaks[size_t(m)][i], measures[i].read(e));
    }
  }
  RecordProperty("storm_left_toy", run.leaves());

  for (size_t i = 0; i < measure_count; ++i) {
    const size_t bound = peaks[0][i] + measures[i].margin;
    std::string by_minute;
    for (const auto& p : peaks) by_minute += " " + std::to_string(p[i]);
    RecordProperty(std::string("peaks of ") + measures[i].name, by_minute);
    for (int m = 1; m < minutes; ++m)
      EXPECT_LE(peaks[size_t(m)][i], bound)
          << measures[i].name << " in minute " << m + 1 << " of " << toy << "; peaks by minute:" << by_minute;
  }
}

std::vector<std::string> catalogue_scenes() {
  std::vector<std::string> out;
  for (const shell::CatalogueEntry& entry : toys::game_catalogue()) out.push_back(entry.scene);
  return out;
}

std::string test_name(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, LongToyStorm, ::testing::ValuesIn(catalogue_scenes()), test_name);

}  // namespace
