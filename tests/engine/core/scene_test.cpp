/*
 * Checks how one scene replaces another: when the switch happens, which objects go and which stay,
 * and how handles read afterwards. The fixture registers "menu" and "toy", each building one root
 * object with a recorder. load_scene_now switches before it returns, load_scene waits for the end
 * of the frame, and load_scene_async takes a given number of frames. Objects passed to
 * keep_across_loads survive along with the tree they belong to.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "recorder.h"

namespace engine::test {
namespace {

class Scenes : public ::testing::Test {
 protected:
  Journal j;  // outlives the engine, whose teardown still reports
  Engine e;
  void SetUp() override {
    for (const char* s : {"menu", "toy"}) {
      std::string scene = s;
      // The name is captured by value because the function runs long after this loop variable is
      // gone.
      e.register_scene(scene, [this, scene](Engine& eng) {
        auto* r = eng.create(scene + "_root")->add_component<Recorder>();
        r->journal = &j;
      });
    }
  }
};

// Requests a scene from inside a frame, as game code does.
struct Loader : Behaviour {
  std::string target;
  void update() override {
    // The exchange empties target as it is read, so one assignment asks for one load and not one
    // per frame.
    if (!target.empty()) engine().load_scene(std::exchange(target, {}));
  }
};

TEST_F(Scenes, LoadRequestedInAFrameHappensAtItsEnd) {
  struct Probe : Behaviour {
    std::string seen;
    // late_update comes after update, so it sees which scene is active once the loader has made
    // its request.
    void late_update() override { seen = engine().active_scene_name(); }
  };
  e.load_scene_now("menu");
  auto* keeper = e.create("keeper");
  auto* loader = keeper->add_component<Loader>();
  auto* probe = keeper->add_component<Probe>();
  // Loader and probe must outlive the menu scene, since the test reads the probe after the switch.
  e.keep_across_loads(keeper);
  e.step(0.016f);
  loader->target = "toy";
  e.step(0.016f);
  EXPECT_EQ(probe->seen, "menu");  // still the old scene for the rest of the frame
  EXPECT_EQ(e.active_scene_name(), "toy");
  EXPECT_TRUE(j.has("menu_root:destroy"));
  EXPECT_EQ(e.find("menu_root"), nullptr);
  EXPECT_NE(e.find("toy_root"), nullptr);
}

TEST_F(Scenes, HandlesIntoAnUnloadedSceneReadEmpty) {
  e.load_scene_now("menu");
  Handle<Object> h(e.find("menu_root"));
  Handle<Recorder> hr(e.find("menu_root")->get_component<Recorder>());
  // The handle must be live first, or reading empty later would prove nothing.
  ASSERT_TRUE(h);
  e.load_scene_now("toy");
  EXPECT_TRUE(h.empty());
  EXPECT_TRUE(hr.empty());
}

TEST_F(Scenes, AsyncLoadIsDoneAfterSomeFrames) {
  e.load_scene_now("menu");
  auto op = e.load_scene_async("toy", 3);
  int frames = 0;
  // The limit of 10 ends the loop if the load never completes. With 3 frames asked for, the third
  // step finishes it.
  while (!op->is_done && frames < 10) {
    EXPECT_EQ(e.active_scene_name(), "menu");
    EXPECT_LT(op->progress(), 1.0f);
    e.step(0.016f);
    ++frames;
  }
  EXPECT_TRUE(op->is_done);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(e.active_scene_name(), "toy");
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
}

TEST_F(Scenes, SurvivingObjectsKeepTheirChildrenAndStateAcrossLoads) {
  e.load_scene_now("menu");
  auto* keeper = e.create("keeper");
  auto* child = e.create("child", &keeper->transform());
  auto* r = child->add_component<Recorder>();
  r->journal = &j;
  e.keep_across_loads(child);  // keeps its root
  e.step(0.016f);
  e.load_scene_now("toy");
  e.step(0.016f);
  EXPECT_EQ(e.find("keeper"), keeper);
  EXPECT_EQ(e.find("child"), child);
  EXPECT_FALSE(j.has("child:destroy"));
  EXPECT_EQ(j.count("child:start"), 1u);
  e.reload_scene();
  EXPECT_EQ(e.find("child"), child);
  // One awake comes from loading toy and one from reloading it, while the kept child is neither
  // rebuilt nor restarted.
  EXPECT_EQ(j.count("toy_root:awake"), 2u);
}

// The first instance wins and later duplicates destroy their own object.
struct Singleton : Behaviour {
  // Static, so it carries over between scenes and engines, and on_destroy has to reset it.
  static Singleton* instance;
  Journal* journal = nullptr;
  void awake() override {
    if (instance && instance != this) {
      engine().destroy(&object());
      return;
    }
    instance = this;
    engine().keep_across_loads(&object());
  }
  // Uses the journal without a check, so whoever adds this component must set it before the first
  // start.
  void start() override { journal->add("singleton", "start"); }
  void on_destroy() override {
    // A duplicate is destroyed too, and it must not clear the pointer to the instance that won.
    if (instance == this) instance = nullptr;
  }
};
Singleton* Singleton::instance = nullptr;

TEST_F(Scenes, ADuplicateSingletonDestroysItselfOnCreation) {
  e.register_scene("boot", [this](Engine& eng) {
    eng.create("manager")->add_component<Singleton>()->journal = &j;
  });
  e.load_scene_now("boot");
  e.step(0.016f);
  Singleton* first = Singleton::instance;
  ASSERT_NE(first, nullptr);
  // The kept manager is still alive, so the new one finds instance taken and destroys its own
  // object in awake, before it can start.
  e.load_scene_now("boot");  // builds a second manager
  e.step(0.016f);
  e.step(0.016f);
  EXPECT_EQ(Singleton::instance, first);
  EXPECT_EQ(e.find_objects_of_type<Singleton>().size(), 1u);
  EXPECT_EQ(j.count("singleton:start"), 1u);
}

TEST_F(Scenes, UnknownSceneIsRefusedAndLogged) {
  e.load_scene_now("menu");
  LogCapture log;
  // Silences the expected refusal. The setting is static, so it is switched back on below for the
  // tests that follow.
  Log::set_echo(false);
  e.load_scene("nowhere");
  e.step(0.016f);
  Log::set_echo(true);
  EXPECT_EQ(e.active_scene_name(), "menu");
  EXPECT_TRUE(log.contains("nowhere"));
}

}  // namespace
}  // namespace engine::test
