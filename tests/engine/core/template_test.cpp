/*
 * Checks that instantiate builds a separate tree with the same field values, for templates and for
 * live objects. Handles that point into the source tree are moved to the matching part of the
 * copy, while handles to other objects are left alone. A template is filled in like an ordinary
 * object, but it gets no callbacks and cannot be found by name; its copies wake as soon as they
 * are made.
 */
#include <gtest/gtest.h>

#include "recorder.h"

namespace engine::test {
namespace {

struct Piece : Cloneable<Piece> {
  int value = 0;
  Handle<Object> partner;     // points inside the template: must follow the copy
  Handle<Object> outside;     // points outside: must stay
  // Handles inside a vector must be redirected just like the single one above.
  std::vector<Handle<Transform>> parts;
  bool awoken = false;
  void awake() override { awoken = true; }
};

TEST(Templates, ACopyIsAnIndependentTreeWithTheSameFieldValues) {
  Journal j;
  Engine e;
  auto* world_thing = e.create("world thing");
  Object* tmpl = e.create_template("bubble");
  // Being under a template makes this child part of it, so its recorder stays silent as well.
  auto* child = e.create("shine", &tmpl->transform());
  auto* piece = tmpl->add_component<Piece>();
  piece->value = 7;
  piece->partner = child;
  piece->outside = world_thing;
  piece->parts = {&child->transform()};
  auto* rec = child->add_component<Recorder>();
  rec->journal = &j;
  tmpl->set_tag("Pop");
  child->transform().set_local_position({0, 1, 0});

  e.step(0.016f);
  EXPECT_FALSE(piece->awoken) << "templates never run";
  EXPECT_EQ(e.find("bubble"), nullptr);
  EXPECT_TRUE(j.lines.empty());

  // The quaternion has w first, so this is no rotation. The child's local (0, 1, 0) then ends up
  // at (3, 1, 0) in the world.
  Object* copy = e.instantiate(*tmpl, Vec3(3, 0, 0), Quat(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  auto* cp = copy->get_component<Piece>();
  ASSERT_NE(cp, nullptr);
  EXPECT_NE(cp, piece);
  EXPECT_EQ(cp->value, 7);
  EXPECT_TRUE(cp->awoken);
  EXPECT_EQ(copy->tag(), "Pop");
  ASSERT_EQ(copy->transform().child_count(), 1u);
  Object* copied_child = &copy->transform().child(0)->object();
  EXPECT_EQ(cp->partner.get(), copied_child);
  EXPECT_EQ(cp->outside.get(), world_thing);
  ASSERT_EQ(cp->parts.size(), 1u);
  EXPECT_EQ(cp->parts[0].get(), &copied_child->transform());
  EXPECT_NEAR(copied_child->transform().position().y, 1.0f, 1e-5f);
  EXPECT_NEAR(copied_child->transform().position().x, 3.0f, 1e-5f);

  // Changing the copy leaves the template alone; destroying it leaves the template alive.
  cp->value = 9;
  EXPECT_EQ(piece->value, 7);
  e.step(0.016f);
  EXPECT_TRUE(j.has("shine:start"));
  e.destroy(copy);
  e.step(0.016f);
  EXPECT_EQ(piece->value, 7);
  EXPECT_EQ(tmpl->transform().child_count(), 1u);
  // The template can still be copied after an earlier copy has been destroyed.
  EXPECT_NE(e.instantiate(*tmpl), nullptr);
}

TEST(Templates, CopiesOfALiveObjectAndTemplatesGoWithTheirScene) {
  Engine e;
  e.register_scene("a", [](Engine& eng) {
    auto* t = eng.create_template("tmpl");
    t->add_component<Piece>()->value = 1;
  });
  e.register_scene("b", [](Engine&) {});
  e.load_scene_now("a");
  Object* live = e.create("live");
  live->add_component<Piece>()->value = 5;
  Object* copy = e.instantiate(*live);
  EXPECT_EQ(copy->get_component<Piece>()->value, 5);
  EXPECT_EQ(copy->name(), "live");
  e.load_scene_now("b");
  // Scene b builds nothing, so a count of zero shows that the template, the live object and its
  // copy all went with scene a.
  EXPECT_EQ(e.object_count(), 0u);
}

}  // namespace
}  // namespace engine::test
