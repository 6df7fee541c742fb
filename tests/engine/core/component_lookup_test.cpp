// Look-ups of components by type: base classes, interfaces beside Component,
// several of a kind, removal, template copies and the children forms.
#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace engine::test {
namespace {

// Has no tie to Component, so finding it from a component needs a cast across to another base, not
// just down the component's own line.
struct Listener {
  virtual ~Listener() = default;
  virtual int heard() const = 0;
};
struct Shape : Behaviour {
  int id = 0;
};
struct Round : Cloneable<Round, Shape> {};
// Listener is the second base, so its part is not at the component's address.
struct Loud final : Cloneable<Loud, Round>, Listener {
  int volume = 3;
  int heard() const override { return volume; }
};
// Derives from Component directly, so queries for Behaviour or Shape must pass it over.
struct Plain : Component {};

TEST(ComponentLookup, AnswersByBaseClassInterfaceAndExactType) {
  Engine e;
  Object* o = e.create("o");
  auto* plain = o->add_component<Plain>();
  auto* round = o->add_component<Round>();
  auto* loud = o->add_component<Loud>();
  round->id = 1;
  loud->id = 2;
  // Each query twice: the first learns the answer, the second reads it back.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(o->get_component<Transform>(), &o->transform());
    EXPECT_EQ(o->get_component<Component>(), &o->transform()) << "attach order: the transform is first";
    EXPECT_EQ(o->get_component<Plain>(), plain);
    // Plain was attached earlier but is no Behaviour, so the first match is round.
    EXPECT_EQ(o->get_component<Behaviour>(), round);
    EXPECT_EQ(o->get_component<Shape>(), round);
    EXPECT_EQ(o->get_component<Round>(), round);
    // round comes first but is not a Loud, so the look-up goes on past it.
    EXPECT_EQ(o->get_component<Loud>(), loud);
    Listener* l = o->get_component<Listener>();
    // The static_cast shifts the pointer to the Listener part. Returning the component's own
    // address would fail here, and the call to heard() below would go through the wrong table.
    ASSERT_EQ(l, static_cast<Listener*>(loud));
    EXPECT_EQ(l->heard(), 3);
    // A cast to a type the component doesn't have gives null, and so does a cast of a null
    // pointer.
    EXPECT_EQ(component_cast<Listener>(static_cast<Component*>(round)), nullptr);
    EXPECT_EQ(component_cast<Behaviour>(static_cast<Component*>(plain)), nullptr);
    EXPECT_EQ(component_cast<Shape>(static_cast<Component*>(nullptr)), nullptr);
  }
  const std::vector<Shape*> shapes = o->get_components<Shape>();
  EXPECT_EQ(shapes, (std::vector<Shape*>{round, loud}));
  std::vector<Shape*> filled{nullptr, nullptr, nullptr};
  // Three null entries go in and two shapes come out, so leftovers would show in the size as well
  // as in the values.
  o->get_components(filled);
  EXPECT_EQ(filled, shapes) << "the fill form clears first";
  std::vector<int> ids;
  o->for_each_component<Shape>([&](Shape& s) { ids.push_back(s.id); });
  EXPECT_EQ(ids, (std::vector<int>{1, 2}));
}

TEST(ComponentLookup, RemovedComponentsGoAtTheEndOfTheFrame) {
  Engine e;
  Object* o = e.create("o");
  auto* first = o->add_component<Round>();
  auto* second = o->add_component<Loud>();
  ASSERT_EQ(o->get_component<Shape>(), first);
  o->remove_component(first);
  EXPECT_EQ(o->get_component<Shape>(), first) << "still there until the frame ends";
  e.step(0.016f);
  // The same query gave first before the removal, so an answer learned earlier must not outlive
  // the component.
  EXPECT_EQ(o->get_component<Shape>(), second);
  // A Loud counts as a Round because it derives from it.
  EXPECT_EQ(o->get_components<Round>(), (std::vector<Round*>{second}));
  o->remove_component(second);
  e.step(0.016f);
  EXPECT_EQ(o->get_component<Shape>(), nullptr);
  EXPECT_EQ(o->get_component<Listener>(), nullptr);
  // The query for Listener has just answered null, and that answer must not stick once a new Loud
  // is attached.
  auto* again = o->add_component<Loud>();
  EXPECT_EQ(o->get_component<Listener>(), static_cast<Listener*>(again));
}

TEST(ComponentLookup, TemplateCopiesAnswerForTheirOwnParts) {
  Engine e;
  Object* tmpl = e.create_template("t");
  Object* kid = e.create("kid", &tmpl->transform());
  tmpl->add_component<Round>()->id = 1;
  // Differs from the default of 3, so the heard() check below shows that the child's fields were
  // copied too.
  kid->add_component<Loud>()->volume = 9;
  Object* copy = e.instantiate(*tmpl);
  ASSERT_NE(copy, nullptr);
  Round* r = copy->get_component<Round>();
  ASSERT_NE(r, nullptr);
  EXPECT_NE(r, tmpl->get_component<Round>());
  // The copied component must point to its new owner, not back to the template's object.
  EXPECT_EQ(&r->object(), copy);
  EXPECT_EQ(copy->get_component<Loud>(), nullptr) << "a Loud is a Round, but this Round is not a Loud";
  Listener* l = copy->get_component_in_children<Listener>();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->heard(), 9);
  // Passing true includes inactive objects in the search. The copy's Listener must be a separate
  // component from the template's.
  EXPECT_NE(l, tmpl->get_component_in_children<Listener>(true));
}

TEST(ComponentLookup, ChildrenFormsGoSelfFirstDepthFirstAndSkipInactive) {
  Engine e;
  Object* root = e.create("root");
  Object* a = e.create("a", &root->transform());
  Object* a1 = e.create("a1", &a->transform());
  Object* b = e.create("b", &root->transform());
  auto* s_root = root->add_component<Round>();
  auto* s_a1 = a1->add_component<Round>();
  auto* s_b = b->add_component<Loud>();
  // Attached last although its object stands second in the tree, so the expected order can come
  // only from walking the hierarchy, not from the order of attaching.
  auto* s_a = a->add_component<Round>();
  EXPECT_EQ(root->get_components_in_children<Shape>(), (std::vector<Shape*>{s_root, s_a, s_a1, s_b}));
  a->set_active(false);
  // Switching a off hides a1 as well, although a1 itself was never switched off.
  EXPECT_EQ(root->get_components_in_children<Shape>(), (std::vector<Shape*>{s_root, s_b}));
  EXPECT_EQ(root->get_components_in_children<Shape>(true), (std::vector<Shape*>{s_root, s_a, s_a1, s_b}));
  std::vector<Shape*> appended{s_b};
  root->get_components_in_children(appended);
  EXPECT_EQ(appended, (std::vector<Shape*>{s_b, s_root, s_b})) << "the fill form appends";
  // The search upwards begins with the object itself and finds its component even though the
  // parent is inactive at this point.
  EXPECT_EQ(a1->get_component_in_parent<Shape>(), s_a1);
  // The one Listener sits on b, in a sibling branch, and the way up from a1 through a to root
  // doesn't pass it.
  EXPECT_EQ(a1->get_component_in_parent<Listener>(), nullptr);
  EXPECT_EQ(b->get_component_in_parent<Round>(), s_b);
}

}  // namespace
}  // namespace engine::test
