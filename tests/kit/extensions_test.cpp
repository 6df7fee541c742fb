// Random picks, array removal, callback and transform helpers, the lazy singleton.
#include "kit/extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "kit/generic_singleton.h"
#include "kit/kelvo_extension_methods.h"

using namespace engine;
using kit::Extensions;

TEST(RandomElementsArray, AllOfTheArrayComesBackAsARandomOrder) {
  // A fixed seed makes the draws repeat from run to run. Three items have 3! = 6 orders, and 60
  // fair draws would miss one of them only about once in ten thousand tries.
  Random::seed(3);
  const std::vector<std::string> colours = {"red", "green", "blue"};
  std::set<std::vector<std::string>> orders;
  for (int i = 0; i < 60; ++i) {
    auto picked = Extensions::RandomElementsArray(colours, 3);
    ASSERT_TRUE(picked.has_value());
    auto sorted = *picked;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"blue", "green", "red"}));
    orders.insert(*picked);
  }
  EXPECT_EQ(orders.size(), 6u);  // every order turns up
  // The pick works on a copy; the caller's array keeps its order.
  EXPECT_EQ(colours, (std::vector<std::string>{"red", "green", "blue"}));
}

TEST(RandomElementsArray, PicksComeFromDistinctPositions) {
  Random::seed(11);
  // Each value equals its index, so four different values prove four different positions.
  const std::vector<int> items = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::set<int> seen_first;
  for (int i = 0; i < 200; ++i) {
    auto picked = Extensions::RandomElementsArray(items, 4);
    ASSERT_TRUE(picked.has_value());
    ASSERT_EQ(picked->size(), 4u);
    EXPECT_EQ(std::set<int>(picked->begin(), picked->end()).size(), 4u);
    seen_first.insert(picked->front());
  }
  // Every item came first at least once in the 200 picks, so no position is shut out of the front.
  EXPECT_EQ(seen_first.size(), items.size());
  // Equal values at different positions may both be picked.
  EXPECT_EQ(Extensions::RandomElementsArray(std::vector<int>{5, 5}, 2), (std::vector<int>{5, 5}));
}

TEST(RandomElementsArray, ARequestLargerThanTheArrayAnswersNone) {
  const std::vector<int> three = {1, 2, 3};
  EXPECT_FALSE(Extensions::RandomElementsArray(three, 4).has_value());
  EXPECT_FALSE(Extensions::RandomElementsArray(three, -1).has_value());
  EXPECT_FALSE(Extensions::RandomElementsArray(std::vector<int>{}, 1).has_value());
  // Asking for nothing is a valid request: it gives an empty array, not an empty optional, which
  // would compare unequal here.
  EXPECT_EQ(Extensions::RandomElementsArray(three, 0), std::vector<int>{});
}

TEST(RandomElement, DrawsEveryPositionAndWarnsOnAnEmptyArray) {
  Random::seed(5);
  const std::vector<int> items = {10, 20, 30};
  std::set<int> seen;
  for (int i = 0; i < 100; ++i) seen.insert(Extensions::RandomElement(items));
  EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));

  // Starts only after the draws above, so the warning found can only come from the empty array,
  // whose answer is the type's default, 0 for int.
  LogCapture log;
  EXPECT_EQ(Extensions::RandomElement(std::vector<int>{}), 0);
  EXPECT_TRUE(log.contains("Array is null or no elements found"));
}

TEST(RemoveArrayElementAt, KeepsTheOrderOrReturnsTheInputWithAReason) {
  const std::vector<int> items = {1, 2, 3, 4};
  // Index 4 equals the size and is already out of range, as the last valid index is 3. The empty
  // array at 0 expects the message about having no elements, not the one about the index.
  struct Case {
    std::vector<int> input;
    int at;
    std::vector<int> expected;
    const char* warning;  // nullptr: none
  } cases[] = {
      {items, 0, {2, 3, 4}, nullptr},
      {items, 2, {1, 2, 4}, nullptr},
      {items, 3, {1, 2, 3}, nullptr},
      {items, 4, items, "Remove index is greater then array given"},
      {items, -1, items, "Remove index is greater then array given"},
      {{}, 0, {}, "Array is null or no elements found"},
  };
  for (const Case& c : cases) {
    // A new capture for each row keeps one row's warning from counting in the next, and lets rows
    // without a warning demand a silent log.
    LogCapture log;
    EXPECT_EQ(Extensions::RemoveArrayElementAt(c.input, c.at), c.expected) << "at " << c.at;
    if (c.warning)
      EXPECT_TRUE(log.contains(c.warning)) << "at " << c.at;
    else
      EXPECT_TRUE(log.lines().empty()) << "at " << c.at;
  }
}

TEST(KelvoExtensionMethods, SafeInvokeCallsASetCallbackAndSkipsAnEmptyOne) {
  int calls = 0;
  std::string got;
  kit::KelvoExtensionMethods::SafeInvoke(std::function<void()>([&] { ++calls; }));
  kit::KelvoExtensionMethods::SafeInvoke(
      std::function<void(int, float, std::string)>([&](int a, float b, std::string c) {
        ++calls;
        got = std::to_string(a) + "/" + std::to_string(int(b)) + "/" + c;
      }),
      1, 2.0f, std::string("three"));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(got, "1/2/three");
  // Calling an empty std::function throws std::bad_function_call, so the test would fail here if
  // the callback were not checked first.
  kit::KelvoExtensionMethods::SafeInvoke(std::function<void(int)>{}, 4);  // nothing happens
}

TEST(KelvoExtensionMethods, ChangePositionYSetsTheWorldHeightOnly) {
  Engine e;
  Object* parent = e.create("parent");
  parent->transform().set_position(Vec3(0, 10, 0));
  Object* cone = e.create("cone", &parent->transform());
  cone->transform().set_position(Vec3(1, 12, 3));
  kit::KelvoExtensionMethods::ChangePositionY(cone->transform(), 4);
  EXPECT_EQ(cone->transform().position(), Vec3(1, 4, 3));
  // The parent is at height 10, so a world height of 4 is 4 - 10 = -6 locally; x and z stay as
  // they were.
  EXPECT_EQ(cone->transform().local_position(), Vec3(1, -6, 3));
}

namespace kit_test {
struct Jukebox : Cloneable<Jukebox> {};
}  // namespace kit_test

TEST(GenericSingleton, FindsTheSceneInstanceOrMakesOneNamedAfterTheType) {
  using Single = kit::GenericSingleton<kit_test::Jukebox>;
  {
    Engine e;
    auto* existing = e.create("speaker")->add_component<kit_test::Jukebox>();
    // An instance already in the scene is used as it is, even though its object is called
    // "speaker" and not after the type.
    EXPECT_EQ(Single::Instance(), existing);
    EXPECT_EQ(Single::Instance(), existing);
  }
  Engine e;  // the last engine's instance went with it
  kit_test::Jukebox* made = Single::Instance();
  ASSERT_NE(made, nullptr);
  // The object's name is the bare type name, without the kit_test namespace.
  EXPECT_EQ(made->object().name(), "Jukebox");
  EXPECT_EQ(Single::Instance(), made);

  e.destroy(&made->object());
  // Runs a frame so the destruction has taken effect before the singleton is asked for again; it
  // must then make a new one instead of handing back the old pointer.
  e.step(1 / 60.0f);
  kit_test::Jukebox* again = Single::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->object().name(), "Jukebox");
  // One in the scene: the destroyed instance is gone and only one replacement was made.
  EXPECT_EQ(e.find_objects_of_type<kit_test::Jukebox>().size(), 1u);
}
