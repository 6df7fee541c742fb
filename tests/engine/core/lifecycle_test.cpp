/*
 * Checks when the engine runs behaviour callbacks and when objects, components and handles stop
 * being alive. Recorders on test objects write "name:callback" lines into the fixture's journal,
 * and the tests then compare the order, presence or count of those lines. destroy and
 * remove_component take effect at the end of a step, while destroy_now has finished by the time it
 * returns. A recorder writes nothing until its journal pointer is set, so that must happen before
 * the first callback a test wants to see.
 */
#include <gtest/gtest.h>

#include "recorder.h"

namespace engine::test {
namespace {

class Lifecycle : public ::testing::Test {
 protected:
  Journal j;  // outlives the engine, whose teardown still reports
  Engine e;
  // Built inactive so the journal is wired before awake, then switched on.
  Recorder* add(const std::string& name, Transform* parent = nullptr) {
    Object* o = e.create(name, parent);
    o->set_active(false);
    auto* r = o->add_component<Recorder>();
    r->journal = &j;
    o->set_active(true);
    return r;
  }
};

TEST_F(Lifecycle, OneFrameRunsCallbacksInEngineOrder) {
  add("a");
  // 0.02 s is the length of one fixed step, so "a:fixed" appears exactly once before the update.
  e.step(0.02f);
  const std::vector<std::string> want = {"a:awake", "a:enable", "a:start", "a:fixed", "a:update", "a:late"};
  EXPECT_EQ(j.lines, want);
}

TEST_F(Lifecycle, EverySceneObjectIsCreatedBeforeAnyStarts) {
  e.register_scene("s", [this](Engine& eng) {
    for (const char* n : {"a", "b", "c"}) {
      // No need for the inactive trick of add() here: awake is held back until the scene function
      // has returned, so the journal is wired in time.
      auto* r = eng.create(n)->add_component<Recorder>();
      r->journal = &j;
      // Fields set by the scene after add_component are seen by awake.
      EXPECT_TRUE(j.lines.empty()) << "awake ran during the scene build";
    }
  });
  e.load_scene_now("s");
  e.step(0.016f);
  long last_awake = std::max({j.index("a:awake"), j.index("b:awake"), j.index("c:awake")});
  // A start that never ran has index -1, which pulls the minimum to -1 and fails the comparison
  // below.
  long first_start = std::min({j.index("a:start"), j.index("b:start"), j.index("c:start")});
  ASSERT_GE(last_awake, 0);
  EXPECT_LT(last_awake, first_start);
}

TEST_F(Lifecycle, DestroyedWhileBeingCreatedNeverStarts) {
  Handle<Object> self_destroyed;
  e.register_scene("s", [&](Engine& eng) {
    auto* keeper = eng.create("keeper")->add_component<Recorder>();
    keeper->journal = &j;
    auto* dup = eng.create("dup")->add_component<Recorder>();
    dup->journal = &j;
    dup->destroy_self_in_awake = true;
    // Taken while the object is still alive. Its awake runs after this function returns, and that
    // is where it asks for its own destruction.
    self_destroyed = Handle<Object>(&dup->object());
  });
  e.load_scene_now("s");
  e.step(0.016f);
  EXPECT_TRUE(j.has("dup:awake"));
  EXPECT_FALSE(j.has("dup:start"));
  EXPECT_FALSE(j.has("dup:update"));
  EXPECT_TRUE(j.has("dup:destroy"));
  EXPECT_TRUE(self_destroyed.empty());
  EXPECT_TRUE(j.has("keeper:start"));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  struct Killer : Behaviour {
    Object* victim = nullptr;
    bool victim_alive_after_destroy = false;
    void update() override {
      if (!victim) return;
      // Taken before the destroy call, so it can show that the object still reads as alive later
      // in the same update.
      Handle<Object> h(victim);
      engine().destroy(victim);
      victim_alive_after_destroy = bool(h);
      // The object is gone after this frame, so the pointer is dropped to keep the next update
      // from using it.
      victim = nullptr;
    }
  };
  auto* victim = add("victim");
  e.step(0.016f);
  auto* k = e.create("killer")->add_component<Killer>();
  k->victim = &victim->object();
  Handle<Recorder> hv(victim);
  e.step(0.016f);  // starts the killer
  e.step(0.016f);  // killer destroys victim during update
  EXPECT_TRUE(k->victim_alive_after_destroy);
  EXPECT_TRUE(hv.empty());
  EXPECT_LT(j.index("victim:disable"), j.index("victim:destroy"));
}

TEST_F(Lifecycle, HandlesReadEmptyAfterDestroyNowAndChildrenGoWithParent) {
  auto* parent = add("p");
  auto* child = add("c", &parent->transform());
  Handle<Object> hp(&parent->object());
  Handle<Recorder> hc(child);
  Handle<Transform> ht(&child->transform());
  // No step follows before the checks: the parent, its child, and the child's component and
  // transform must be gone already.
  e.destroy_now(&parent->object());
  EXPECT_TRUE(hp.empty());
  EXPECT_TRUE(hc.empty());
  EXPECT_TRUE(ht.empty());
  EXPECT_TRUE(j.has("c:destroy"));
  // A stale handle stays empty even when its slot is reused.
  for (int i = 0; i < 10; ++i) e.create("filler");
  EXPECT_TRUE(hc.empty());
}

TEST_F(Lifecycle, DeactivationStopsUpdatesAndReactivationResumesWithoutSecondStart) {
  auto* parent = add("p");
  auto* child = add("c", &parent->transform());
  e.step(0.016f);
  parent->object().set_active(false);
  // The child's own flag stays on. It is inactive only because its parent is.
  EXPECT_FALSE(child->object().active_in_hierarchy());
  EXPECT_TRUE(child->object().active_self());
  const int before = child->updates;
  e.step(0.016f);
  EXPECT_EQ(child->updates, before);
  parent->object().set_active(true);
  e.step(0.016f);
  EXPECT_EQ(child->updates, before + 1);
  EXPECT_EQ(j.count("c:start"), 1u);
  EXPECT_EQ(j.count("c:disable"), 1u);
  // One enable comes from add() switching the object on, the other from the parent's reactivation.
  // The start belongs to the first activation alone.
  EXPECT_EQ(j.count("c:enable"), 2u);
}

TEST_F(Lifecycle, AwakeRunsForADisabledBehaviourButStartWaitsForEnable) {
  auto* obj = e.create("x");
  obj->set_active(false);
  auto* r = obj->add_component<Recorder>();
  r->journal = &j;
  // Must come before the object is switched on, otherwise the behaviour would be enabled at its
  // first activation and start in the next step.
  r->set_enabled(false);
  obj->set_active(true);
  e.step(0.016f);
  EXPECT_TRUE(j.has("x:awake"));
  EXPECT_FALSE(j.has("x:start"));
  r->set_enabled(true);
  e.step(0.016f);
  EXPECT_TRUE(j.has("x:start"));
}

TEST_F(Lifecycle, LookupsFindActiveObjectsByNameTagAndType) {
  auto* a = e.create("alpha");
  a->set_tag("Player");
  auto* b = e.create("beta", &a->transform());
  b->add_component<Recorder>();
  auto* c = e.create("gamma");
  c->add_component<Recorder>();
  c->set_active(false);
  EXPECT_EQ(e.find("beta"), b);
  EXPECT_EQ(e.find("gamma"), nullptr);  // inactive objects are not found
  EXPECT_EQ(e.find_with_tag("Player"), a);
  EXPECT_EQ(e.find_objects_of_type<Recorder>().size(), 1u);
  // Passing true also counts gamma's recorder, which sits on an inactive object.
  EXPECT_EQ(e.find_objects_of_type<Recorder>(true).size(), 2u);
  EXPECT_EQ(a->get_component_in_children<Recorder>(), b->get_component<Recorder>());
  // The search begins at the object itself, so beta's own transform is returned and not alpha's.
  EXPECT_EQ(b->get_component_in_parent<Transform>(), &b->transform());
  EXPECT_EQ(a->transform().find("beta"), &b->transform());
}

TEST_F(Lifecycle, SiblingOrderCanBeChanged) {
  auto* root = e.create("root");
  auto* a = e.create("a", &root->transform());
  auto* b = e.create("b", &root->transform());
  auto* c = e.create("c", &root->transform());
  // The order a, b, c becomes c, a, b, which puts a at index 1.
  c->transform().set_as_first_sibling();
  EXPECT_EQ(root->transform().child(0), &c->transform());
  EXPECT_EQ(a->transform().sibling_index(), 1);
  a->transform().set_as_last_sibling();
  EXPECT_EQ(b->transform().sibling_index(), 1);  // c, b, a
  EXPECT_EQ(a->transform().sibling_index(), 2);
}

TEST_F(Lifecycle, RemovedComponentGoesAtEndOfFrame) {
  auto* r = add("x");
  e.step(0.016f);
  Handle<Recorder> h(r);
  // Only marks the component. The handle still reads as alive until the step below reaches its
  // end.
  r->object().remove_component(r);
  EXPECT_TRUE(h);
  e.step(0.016f);
  EXPECT_TRUE(h.empty());
  EXPECT_TRUE(j.has("x:destroy"));
}

}  // namespace
}  // namespace engine::test
