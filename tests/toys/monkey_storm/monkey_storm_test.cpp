// Every toy of the game's catalogue survives 30 seconds of the monkey storm
// and leaves nothing behind: after it the player goes home, and none of the
// toy's objects (nor anything else it made) is still alive. A toy joins by
// its catalogue entry; each one is a test case of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/storm_run.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "toys/catalogue.h"
#include "shell/each_scene.h"
#include "shell/gamemanager.h"

namespace {

using engine::Handle;
using engine::Object;

// Any seed does; on the first toy this one goes home and on to the next toy
// several times, the rewarded-ad gate of the next-toy button included.
constexpr uint64_t storm_seed = 3;
constexpr int storm_frames = 30 * 60;  // 30 s at 60 fps
// Frames the menu runs before it is used or looked at.
constexpr int menu_frames = 30;

std::vector<std::string> catalogue_scenes() {
  std::vector<std::string> out;
  for (const shell::CatalogueEntry& entry : toys::game_catalogue()) out.push_back(entry.scene);
  return out;
}

// Every object of a scene that has been live at some moment, templates included.
class ObjectLedger {
 public:
  void record(const engine::Scene& scene) {
    for (const auto& o : scene.objects()) {
      const engine::SlotId id = o->slot();
      if (seen_.insert(uint64_t(id.index) << 32 | id.gen).second) {
        handles_.emplace_back(o.get());
        names_.push_back(o->name());
      }
    }
  }
  [[nodiscard]] size_t size() const { return handles_.size(); }
  // "name" x count of the recorded objects still alive.
  [[nodiscard]] std::map<std::string, int> alive() const {
    std::map<std::string, int> out;
    for (size_t i = 0; i < handles_.size(); ++i)
      if (handles_[i]) ++out[names_[i]];
    return out;
  }

 private:
  std::unordered_set<uint64_t> seen_;
  std::vector<Handle<Object>> handles_;
  std::vector<std::string> names_;
};

std::multiset<std::string> persistent_names(engine::Engine& e) {
  std::multiset<std::string> out;
  for (const auto& o : e.persistent_scene().objects()) out.insert(o->name());
  return out;
}

std::string listed(const std::map<std::string, int>& names) {
  std::string out;
  for (const auto& [name, n] : names) out += "\n  " + name + (n > 1 ? " x" + std::to_string(n) : "");
  return out;
}

std::string listed(const std::multiset<std::string>& names) {
  std::map<std::string, int> counted;
  for (const std::string& n : names) ++counted[n];
  return listed(counted);
}

// The overlay's home button, then the frames until the menu has been loaded
// and has run for a while.
::testing::AssertionResult go_home(app::StormRun& run) {
  if (!shell::Gamemanager::instance) return ::testing::AssertionFailure() << "no Gamemanager";
  shell::Gamemanager::instance->Home();
  bool switched = false;
  for (int i = 0; i < 5 * run.fps() && !switched; ++i) {
    const app::StormRun::Frame f = run.step();
    if (!f.ok) return ::testing::AssertionFailure() << "the game quit";
    switched = f.switched;
  }
  if (!switched) return ::testing::AssertionFailure() << "no scene was loaded after home";
  for (int i = 0; i < menu_frames; ++i)
    if (!run.step().ok) return ::testing::AssertionFailure() << "the game quit";
  const std::string& now = run.engine().active_scene_name();
  if (now != shell::main_menu_scene) return ::testing::AssertionFailure() << "home led to " << now;
  return ::testing::AssertionSuccess();
}

// Opens the toy as a player does, by its tile in the menu (a locked tile as
// if its rewarded ad had been watched), so the overlay's next-toy ring points
// on from it.
::testing::AssertionResult open_from_menu(app::StormRun& run, const std::string& toy) {
  shell::EachScene* tile = nullptr;
  for (shell::EachScene* t : run.engine().find_objects_of_type<shell::EachScene>(true))
    if (t->scene == toy) tile = t;
  if (!tile) return ::testing::AssertionFailure() << "the menu has no tile for " << toy;
  if (tile->isWatchAd)
    tile->VideoWatches();
  else
    tile->sceneChange();
  for (int i = 0; i < 5 * run.fps(); ++i) {
    if (!run.step().ok) return ::testing::AssertionFailure() << "the game quit";
    if (run.engine().active_scene_name() == toy) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the tile did not open " << toy;
}

class ToyStorm : public ::testing::TestWithParam<std::string> {
 protected:
  ToyStorm() { engine::Log::set_echo(false); }
  ~ToyStorm() override { engine::Log::set_echo(true); }
  engine::LogCapture log_;
};

TEST_P(ToyStorm, SurvivesThirtySecondsAndLeavesNothingBehind) {
  const std::string& toy = GetParam();
  app::StormRun run(storm_seed);
  engine::Engine& e = run.engine();

  // The menu as a return home leaves it (a first visit may show more, such as
  // the scroll hint): what the return from the toy must come back to.
  ASSERT_TRUE(run.hold(std::string(shell::main_menu_scene)));
  run.release_hold();
  for (int i = 0; i < menu_frames; ++i) ASSERT_TRUE(run.step().ok);
  ASSERT_TRUE(go_home(run));
  const size_t live_at_menu = engine::SlotTable::get().live_count();
  const std::multiset<std::string> kept_at_menu = persistent_names(e);

  ASSERT_TRUE(open_from_menu(run, toy));
  ASSERT_TRUE(run.hold(toy));
  run.set_storm(true);
  ObjectLedger toy_objects;
  for (int i = 0; i < storm_frames; ++i) {
    ASSERT_TRUE(run.step().ok) << "the game quit after " << run.frames() << " frames";
    ASSERT_EQ(e.active_scene_name(), toy);
    toy_objects.record(e.active_scene());
  }
  run.set_storm(false);
  run.release_hold();
  RecordProperty("storm_left_toy", run.leaves());

  ASSERT_TRUE(go_home(run));

  ASSERT_GT(toy_objects.size(), 0u);
  EXPECT_TRUE(toy_objects.alive().empty())
      << "objects of " << toy << " alive at the menu:" << listed(toy_objects.alive());
  const std::multiset<std::string> kept_now = persistent_names(e);
  std::multiset<std::string> kept_extra;
  std::set_difference(kept_now.begin(), kept_now.end(), kept_at_menu.begin(), kept_at_menu.end(),
                      std::inserter(kept_extra, kept_extra.end()));
  EXPECT_TRUE(kept_extra.empty()) << "kept across loads since the menu before the toy:" << listed(kept_extra);
  EXPECT_EQ(engine::SlotTable::get().live_count(), live_at_menu)
      << "objects and components alive at the menu, before and after " << toy;

  // Failures are logged and handled; under the storm there must be none.
  for (const engine::LogLine& line : log_.lines())
    EXPECT_LT(line.level, engine::LogLevel::warning) << "[" << line.tag << "] " << line.text;
}

std::string test_name(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ToyStorm, ::testing::ValuesIn(catalogue_scenes()), test_name);

// An empty catalogue (or a game run that leaves the catalogue's scenes out)
// would leave the storm above with nothing to run, and nothing would fail.
TEST(ToyCatalogue, EveryToyHasItsSceneInTheGame) {
  const std::vector<std::string> scenes = catalogue_scenes();
  ASSERT_FALSE(scenes.empty()) << "the game's catalogue lists no toy";
  engine::Log::set_echo(false);
  app::StormRun run(storm_seed);
  for (const std::string& scene : scenes) EXPECT_TRUE(run.engine().has_scene(scene)) << scene;
  engine::Log::set_echo(true);
}

}  // namespace
