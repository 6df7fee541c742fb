// The toys' touch paths in the game's own scenes, on the virtual clock: a
// canceled touch, and an ad-panel block in the middle of a drag or a hold,
// each leave the toy released and playable; and after a paused interstitial
// timer (an ad that never showed) the first tap only ends the block.
// Touches land where the toy's parts are on screen.
//
// Each toy says where its touch goes and what it holds: a held toy (the press
// button, the knife, the spinner, the ignition) reads 1 while held; a popping
// toy reads how many it has popped, and every touch goes to a fresh bubble.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ads/ad_caller.h"
#include "ads/user_inactivity_checker.h"
#include "app/storm_run.h"
#include "engine/core/engine.h"
#include "engine/core/geometry.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_geometry.h"
#include "toys/cut/hydraulic_press.h"
#include "toys/cut/soap_cutting.h"
#include "toys/light_sound/light_saber.h"
#include "toys/mechanical/fidget_spinners.h"
#include "toys/slime/slime_toy.h"

namespace {

using engine::Engine;
using engine::Vec2;
using engine::Vec3;

Vec2 world_spot(Engine& e, Vec3 at) {
  return Vec2(engine::Camera::main(e)->world_to_screen(at));
}

Vec2 ui_spot(Engine& e, const char* name) {
  engine::Object* o = e.find(name);
  if (!o) return Vec2(-1);
  return engine::ui_world_to_screen(o->transform().position(), engine::ui_camera(*o));
}

struct ToyPath {
  std::string scene;
  bool holds;  // true: state() is 1 while held; false: it counts pops
  // Where touch number `n` of the test lands.
  std::function<Vec2(Engine&, int n)> spot;
  std::function<int(Engine&)> state;
};

// The popping toys, read as a player sees them (their headers share names):
// the bubbles by their collider tag, the count on their counter.
Vec2 tagged_spot(Engine& e, const char* tag, int n) {
  const std::vector<engine::Object*> all = e.find_all_with_tag(tag);
  return world_spot(e, all[size_t(n) % all.size()]->transform().position());
}

int counter(Engine& e, const char* name) {
  return std::stoi(e.find(name)->get_component<engine::Text>()->text);
}

void PrintTo(const ToyPath& toy, std::ostream* os) {
  *os << toy.scene;
}

template <class T>
T* live(Engine& e) {
  return e.find_object_of_type<T>();
}

const std::vector<ToyPath>& toy_paths() {
  static const std::vector<ToyPath> paths = {
      {"HydraulicPress", true, [](Engine& e, int) { return ui_spot(e, "Press Button"); },
       [](Engine& e) { return int(live<toys::HydrolicPressMover>(e)->shouldMove); }},
      {"SoapCutting", true,
       [](Engine& e, int) { return world_spot(e, live<toys::KnifeDrag>(e)->transform().position()); },
       [](Engine& e) { return int(live<toys::KnifeDrag>(e)->ismove); }},
      {"PopIt", false, [](Engine& e, int n) { return tagged_spot(e, "pop", n); },
       [](Engine& e) { return counter(e, "Counter"); }},
      {"BubbleWrap", false, [](Engine& e, int n) { return tagged_spot(e, "Pop", n); },
       [](Engine& e) { return counter(e, "popcounttxt"); }},
      {"FidgetSpinners", true,
       [](Engine& e, int) {
         const engine::Screen& s = e.service<engine::Screen>();
         // On a lobe, off the centre.
         return world_spot(e, live<toys::MakeSpinner>(e)->transform().position()) +
                Vec2(0.2f * float(s.width), 0.06f * float(s.height));
       },
       [](Engine& e) { return int(live<toys::MakeSpinner>(e)->isDragging); }},
      {"LightSaber", true, [](Engine& e, int) { return ui_spot(e, "Ignition Face"); },
       [](Engine& e) { return int(live<toys::LightSaberSelector>(e)->isLightSaberOn); }},
      {"SlimeToy", true,
       [](Engine& e, int) {
         // A little off the ball's middle, on whichever part is there.
         return world_spot(e, live<toys::SlimeWireController>(e)->Rotater_obj->transform().position()) + Vec2(12, -8);
       },
       [](Engine& e) { return int(live<toys::SlimeWireController>(e)->isblend); }},
  };
  return paths;
}

class ToyTouchPaths : public ::testing::TestWithParam<ToyPath> {
 protected:
  ToyTouchPaths() : run_(7) { engine::Log::set_echo(false); }
  ~ToyTouchPaths() override { engine::Log::set_echo(true); }

  Engine& e() { return run_.engine(); }
  engine::Input& input() { return e().service<engine::Input>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(run_.step().ok);
  }
  void open(const std::string& scene) {
    ASSERT_TRUE(run_.hold(scene));
    frames(2 * run_.fps());  // past the opening camera swing
    ASSERT_EQ(e().active_scene_name(), scene);
    // The interstitial timer stays far from its own block while the test sets one.
    ads::UserInactivityChecker::instance->time = 0;
  }
  int state() { return GetParam().state(e()); }
  Vec2 spot() { return GetParam().spot(e(), next_++); }

  // A finger down (and a little move, as a drag starts) that the toy must take.
  void engage(int finger) {
    const int before = state();
    const Vec2 at = spot();
    input().press(finger, at);
    frames(2);
    input().move(finger, at + Vec2(2, 0));
    frames(2);
    if (GetParam().holds)
      ASSERT_EQ(state(), 1) << "held";
    else
      ASSERT_EQ(state(), before + 1) << "popped";
  }
  void block(bool on) { ads::AdCaller::_inst->isAdPanelOPen = on; }

  app::StormRun run_;
  int next_ = 0;
};

// One visit of the toy plays the three paths in turn; each ends with a touch that plays.
TEST_P(ToyTouchPaths, CancelsAndBlocksReleaseAndTheNextTouchPlays) {
  const ToyPath& toy = GetParam();
  open(toy.scene);
  {
    SCOPED_TRACE("a canceled touch");
    engage(0);
    const int held = state();
    input().cancel(0);
    frames(2);
    EXPECT_EQ(state(), toy.holds ? 0 : held) << "released by the cancel";
    engage(0);
    input().release(0, spot());
    frames(2);
  }
  {
    SCOPED_TRACE("an ad-panel block mid-drag");
    engage(0);
    const int held = state();
    block(true);
    frames(2);
    EXPECT_EQ(state(), toy.holds ? 0 : held) << "released by the block";
    input().move(0, spot());
    frames(2);
    block(false);
    // The finger that was down through the block stays out of the toy until it lifts.
    input().move(0, spot());
    frames(2);
    EXPECT_EQ(state(), toy.holds ? 0 : held) << "a finger from the block reached the toy";
    input().release(0, spot());
    frames(2);
    engage(1);
    input().release(1, spot());
    frames(2);
  }
  {
    SCOPED_TRACE("the first tap after an ad that never showed");
    // The timer paused on its interstitial request, which had no fill: the block waits for a touch.
    ads::UserInactivityChecker& timer = *ads::UserInactivityChecker::instance;
    timer.isadshow = true;
    timer.israteus = false;
    block(true);
    const int before = state();
    const Vec2 at = spot();
    input().press(0, at);
    frames(1);
    input().move(0, at + Vec2(2, 0));  // a tap seldom stays still
    frames(1);
    EXPECT_FALSE(ads::AdCaller::_inst->isAdPanelOPen) << "the tap ends the block";
    EXPECT_EQ(state(), toy.holds ? 0 : before) << "the tap that ended the block reached the toy";
    input().release(0, spot());
    frames(2);
    engage(0);
    input().release(0, spot());
    frames(2);
  }
}

std::string toy_name(const ::testing::TestParamInfo<ToyPath>& info) {
  return info.param.scene;
}

INSTANTIATE_TEST_SUITE_P(Toys, ToyTouchPaths, ::testing::ValuesIn(toy_paths()), toy_name);

}  // namespace
