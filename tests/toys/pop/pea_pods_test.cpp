// The pea pods in their own scene on the virtual clock: a finger held and
// slid over the pods takes each pea once, the fifth pea of a pod sends it off
// and a fresh one drops in while the other pod stays put, the counter counts
// pods, taken peas hop away and are gone, leaving mid-drop is safe, and only
// peas are taken.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/text.h"
#include "toys/pop/pea_pods.h"
#include "toys/pop/pea_pods_scene.h"

namespace toys::test {
namespace {

using engine::Object;
using engine::Vec2;

class PeaPods : public ::testing::Test {
 protected:
  PeaPods() : h(60) {
    engine::Log::set_echo(false);
    h.load("PeaPods", build_pea_pods);
    h.run_frames(1);
    s = h.find_component<PeasPopScript>("PeasPopScript");
  }

  [[nodiscard]] Object* pod(bool left) { return (left ? s->left : s->right).get(); }
  [[nodiscard]] Object& pea(Object* p, int i) { return p->transform().child(size_t(i))->object(); }
  [[nodiscard]] Vec2 screen(Object& o) {
    return Vec2(h.find_component<engine::Camera>("Main Camera")->world_to_screen(o.transform().position()));
  }
  [[nodiscard]] bool taken(Object& p) { return p.get_component<engine::SpriteRenderer>()->enabled; }
  [[nodiscard]] int taken_count(Object* p) {
    int n = 0;
    for (int i = 0; i < PeasPopScript::kPeasPerPod; ++i) n += taken(pea(p, i)) ? 1 : 0;
    return n;
  }
  [[nodiscard]] std::string counter() { return s->countText->text; }
  // One finger down on the first of `peas` of a pod, sliding to each next one a frame apart, then lifted.
  void slide(Object* p, int first, int last) {
    h.touch_down(0, screen(pea(p, first)));
    h.run_frames(1);
    for (int i = first + 1; i <= last; ++i) {
      h.touch_move(0, screen(pea(p, i)));
      h.run_frames(1);
    }
    h.touch_up(0, screen(pea(p, last)));
    h.run_frames(1);
  }

  engine::Harness h;
  PeasPopScript* s = nullptr;
};

TEST_F(PeaPods, ASlideTakesEveryPeaItPassesOnceAndTheFifthSendsThePodOff) {
  ASSERT_NE(s, nullptr);
  Object* left = pod(true);
  Object* right = pod(false);
  EXPECT_EQ(counter(), "0");
  slide(left, 0, 3);
  EXPECT_EQ(taken_count(left), 4);
  EXPECT_EQ(s->countLefttap, 4);
  // Back over the taken peas: nothing more is taken.
  slide(left, 0, 3);
  EXPECT_EQ(s->countLefttap, 4);
  EXPECT_EQ(counter(), "0");

  const float right_y = right->transform().local_position().y;
  slide(left, 4, 4);
  EXPECT_EQ(s->countLefttap, 0);
  EXPECT_EQ(s->countPeas, 1);
  EXPECT_EQ(counter(), "1");
  h.run_seconds(PeasPopScript::kDropSeconds + 0.05);
  // A fresh, full pod comes down from above; the right pod never moved.
  Object* fresh = pod(true);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, left);
  EXPECT_GT(fresh->transform().local_position().y, PeasPopScript::kRestY + 1);
  EXPECT_EQ(taken_count(fresh), 0);
  EXPECT_EQ(pod(false), right);
  EXPECT_FLOAT_EQ(right->transform().local_position().y, right_y);
  h.run_seconds(PeasPopScript::kEnterSeconds + 0.1);
  EXPECT_NEAR(fresh->transform().local_position().y, PeasPopScript::kRestY, 1e-3);
  EXPECT_EQ(h.engine().find("LeftPeas") , fresh);
  // The fresh pod's peas are there to take.
  slide(fresh, 2, 2);
  EXPECT_EQ(s->countLefttap, 1);
}

TEST_F(PeaPods, TheCounterCountsPodsNotPeas) {
  ASSERT_NE(s, nullptr);
  slide(pod(true), 0, 3);
  slide(pod(false), 0, 3);
  EXPECT_EQ(counter(), "0");
  slide(pod(false), 4, 4);
  EXPECT_EQ(counter(), "1");
  slide(pod(true), 4, 4);
  EXPECT_EQ(counter(), "2");
  EXPECT_EQ(s->countLefttap + s->countRighttap, 0);
}

TEST_F(PeaPods, AFingerHeldStillTakesItsPeaOnce) {
  ASSERT_NE(s, nullptr);
  Object* p = pod(false);
  h.touch_down(0, screen(pea(p, 2)));
  h.run_seconds(1.5);
  EXPECT_EQ(taken_count(p), 1);
  EXPECT_TRUE(taken(pea(p, 2)));
  EXPECT_EQ(s->countRighttap, 1);
}

TEST_F(PeaPods, TakenPeasHopOffSidewaysAndAreGone) {
  ASSERT_NE(s, nullptr);
  Object* left = pod(true);
  Object* right = pod(false);
  Object& left_flyer = pea(&pea(left, 1), 0);
  Object& right_flyer = pea(&pea(right, 1), 0);
  const float left_x = left_flyer.transform().position().x, right_x = right_flyer.transform().position().x;
  slide(left, 1, 1);
  slide(right, 1, 1);
  h.run_seconds(0.4);
  // Each hops outward, away from the other pod, no longer part of its pod.
  EXPECT_LT(left_flyer.transform().position().x, left_x - 1);
  EXPECT_GT(right_flyer.transform().position().x, right_x + 1);
  EXPECT_EQ(pea(left, 1).transform().child_count(), 0u);
  h.run_seconds(PeasPopScript::kFlySeconds);
  EXPECT_EQ(h.engine().find("Flying Pea") != nullptr, true);  // the untaken ones
  size_t flying = 0;
  for (Object* o : {left, right})
    for (int i = 0; i < PeasPopScript::kPeasPerPod; ++i) flying += pea(o, i).transform().child_count();
  EXPECT_EQ(flying, size_t(2 * PeasPopScript::kPeasPerPod - 2));
  EXPECT_EQ(h.find_component<PeasPopScript>("PeasPopScript")->parent->transform().child_count(), 2u);
}

TEST_F(PeaPods, LeavingWhileAPodFallsAndPeasHopTouchesNothingThatIsGone) {
  ASSERT_NE(s, nullptr);
  slide(pod(true), 0, 4);
  h.run_seconds(0.2);
  h.load("Elsewhere", [](engine::Engine&) {});
  h.run_seconds(PeasPopScript::kDropSeconds + PeasPopScript::kEnterSeconds + PeasPopScript::kFlySeconds);
  EXPECT_EQ(h.engine().find("LeftPeas"), nullptr);
  EXPECT_EQ(h.engine().find("Flying Pea"), nullptr);
}

TEST_F(PeaPods, OnlyPeasAreTakenWhateverElseLiesUnderTheFinger) {
  ASSERT_NE(s, nullptr);
  Object* p = pod(true);
  // A plain collider over the whole left pod, as a pod's own shape would be.
  Object* cover = h.engine().create("Cover", &p->transform());
  cover->add_component<engine::BoxCollider2D>()->set_size(Vec2(1, 2));
  h.run_frames(1);
  slide(p, 0, 0);
  EXPECT_TRUE(taken(pea(p, 0)));
  EXPECT_EQ(s->countLefttap, 1);
  // Between two peas only the cover is there: nothing happens.
  const Vec2 gap = (screen(pea(p, 1)) + screen(pea(p, 2))) * 0.5f;
  h.tap(gap);
  h.run_frames(2);
  EXPECT_EQ(s->countLefttap, 1);
}

}  // namespace
}  // namespace toys::test
