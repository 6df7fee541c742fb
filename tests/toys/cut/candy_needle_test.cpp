// The candy needle on the virtual clock: tracing the outline breaks the
// segments one by one and completes the candy; a scratch through the shape
// cracks it; the end effect on every completion; the scratching loop; the
// needle's rest on a lift, a cancel and under the ad panel; the shapes'
// unlocks and the next button; the controller's static instance.
#include "toys/cut/candy_needle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "ads/ad_caller.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/colliders2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"
#include "tests/shell/facade_fakes.h"
#include "tests/toys/common/toy_fixture.h"
#include "toys/cut/candy_needle_art.h"
#include "toys/cut/candy_needle_scene.h"

namespace toys::test {
namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using shell_test::FakeAds;
using shell_test::FakeAnalytics;
constexpr float pi = std::numbers::pi_v<float>;

// Each test has to call load() first: c and needle are null until then, and most helpers reach the
// scene through them. Points passed to the helpers are in candy space, offsets in world units from
// the middle of the candy.
class CandyFixture : public ToyFixture {
 protected:
  // The fakes go in here, before a test can call load(), so the scene is built and run with them
  // already in place.
  CandyFixture() {
    ads = &facades.install_ads();
    analytics = &facades.install_analytics();
    caller = &facades.install_ad_caller();
  }

  // May be called again for a second visit; c and needle are then looked up afresh. A failed
  // ASSERT in here leaves only this helper, so the test that called it would go on with a null
  // pointer.
  void load() {
    h.load(std::string(kCandyNeedleScene), build_candy_needle);
    h.run_frames(2);
    c = SquidGameController::instance.get();
    needle = h.find_component<NeedleDrag>();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(needle, nullptr);
  }

  [[nodiscard]] engine::Engine& e() { return h.engine(); }
  [[nodiscard]] engine::PrefStore& prefs() { return e().service<engine::Prefs>().game(); }
  // Looked up on each call, because Next() and an unlock replace the candy; a reference kept
  // across either would point at the old one.
  [[nodiscard]] Candy& candy() { return *c->current_candy(); }
  [[nodiscard]] Vec3 centre() { return c->spanwMidPOint->transform().position(); }
  [[nodiscard]] Vec2 screen(Vec2 candy_space) {
    return Vec2(engine::Camera::main(e())->world_to_screen(centre() + Vec3(candy_space, 0)));
  }
  [[nodiscard]] Vec3 needle_at() { return needle->needleParent->transform().position(); }
  [[nodiscard]] Vec3 rest() { return c->OutPoint->transform().position(); }
  // Matches by clip name, so two clips sharing a name would be counted together.
  [[nodiscard]] size_t plays(const engine::ClipPtr& clip) {
    size_t n = 0;
    for (const auto& ev : h.audio().events()) n += ev.clip == clip->name();
    return n;
  }
  [[nodiscard]] float volume() { return needle->bolt_fx->volume(); }

  // The needle dragged round the circle's groove, from `from` to `to` (radians).
  void trace_circle(float from, float to, float radius = 150) {
    h.touch_down(0, screen({radius * std::cos(from), radius * std::sin(from)}));
    h.run_frames(1);
    // 120 steps to a full turn, 3 degrees each. A stroke of 2 * pi + 0.05 gives 120.95, cut to
    // 120, plus 1 = 121. The extra one also keeps the division below from dividing by zero when
    // from equals to.
    const int steps = int(std::abs(to - from) / (2 * pi) * 120) + 1;
    for (int i = 1; i <= steps; ++i) {
      const float a = from + (to - from) * float(i) / float(steps);
      h.touch_move(0, screen({radius * std::cos(a), radius * std::sin(a)}));
      h.run_frames(1);
    }
    h.touch_up(0, screen({radius * std::cos(to), radius * std::sin(to)}));
    h.run_frames(2);
  }
  // The needle put down on a point and lifted: it leaves there by a jump.
  void prick(Vec2 candy_space) {
    h.touch_down(0, screen(candy_space));
    h.run_frames(3);
    h.touch_up(0, screen(candy_space));
    h.run_frames(3);
  }
  void tap_card(int i) {
    // Corners 0 and 2 lie diagonally opposite, so their average is the middle of the card.
    const auto corners = engine::RectTransform::of(*c->selection[size_t(i)]).world_corners();
    h.tap(Vec2((corners[0] + corners[2]) * 0.5f));
    h.run_frames(2);
  }

  FakeAds* ads = nullptr;
  FakeAnalytics* analytics = nullptr;
  ads::AdCaller* caller = nullptr;
  SquidGameController* c = nullptr;
  NeedleDrag* needle = nullptr;
};

TEST_F(CandyFixture, TracingTheOutlineBreaksSegmentByArcAndCompletesTheCandy) {
  load();
  ASSERT_EQ(candy().totalBreakCount, candy_art::kSegments);
  // A quarter of the groove passes every zone of the first two segments.
  trace_circle(0, pi / 2 + 0.05f);
  // The break count, the sound and the haptic pulse go together, one of each for a broken segment.
  EXPECT_EQ(candy().currentBreakcount, 2);
  EXPECT_EQ(plays(candy().breakSfx), 2u);
  EXPECT_EQ(h.haptics().pulses().size(), 2u);
  EXPECT_TRUE(candy().outline->active_self());

  // Starts 0.05 rad behind the end of the first stroke, so no zone is left out between the two.
  // The part traced twice adds no second break, as the exact total below shows.
  trace_circle(pi / 2, 2 * pi + 0.05f);
  EXPECT_EQ(candy().currentBreakcount, candy_art::kSegments);
  EXPECT_FALSE(candy().outline->active_self()) << "the freed shape loses its outline";
  EXPECT_FALSE(c->endFx->active_self()) << "the celebration waits a quarter second";
  // Just past the quarter second that the celebration waits.
  h.run_seconds(0.3);
  EXPECT_EQ(plays(candy().congretsFx), 1u);
  EXPECT_TRUE(c->endFx->active_self());
  EXPECT_FALSE(candy().innerBreak);
  // The broken segments slide out and shrink away; the shape stays.
  h.run_seconds(2);
  for (engine::Transform* part : candy().transform().children())
    if (part->object().get_component<CandyPiece>()) {
      // Only children carrying a CandyPiece are expected to go; the shape, "Inner", is a child of
      // the same candy and has to stay active.
      EXPECT_FALSE(part->object().active_self()) << part->object().name();
    }
  EXPECT_TRUE(candy().transform().find("Inner")->object().active_self());
}

TEST_F(CandyFixture, TheEndEffectHidesItselfAndPlaysAgainOnTheNextCompletion) {
  load();
  trace_circle(0, 2 * pi + 0.05f);
  h.run_seconds(0.3);
  ASSERT_TRUE(c->endFx->active_self());
  h.run_seconds(3);
  // The effect belongs to the controller and serves one candy after another, so it must be
  // inactive again before the next completion can show it.
  EXPECT_FALSE(c->endFx->active_self()) << "done, it put itself away";
  c->Next();  // only shape 0 is unlocked: it comes again
  h.run_frames(2);
  // The respawned candy counts from zero, so the second trace has to break every segment again.
  EXPECT_EQ(candy().currentBreakcount, 0);
  trace_circle(0, 2 * pi + 0.05f);
  h.run_seconds(0.3);
  EXPECT_TRUE(c->endFx->active_self());
}

TEST_F(CandyFixture, ScratchingThroughTheShapeCracksItAndTheCandyNeverCelebrates) {
  load();
  const std::vector<Vec2>& zones = candy_art::layout(0).inner.zones;
  // With five zones or more, cracks_at is at least 2: the unsigned subtraction can't wrap, and at
  // least one prick comes before the one that cracks.
  ASSERT_GT(zones.size(), 4u);
  const size_t cracks_at = zones.size() - 3;
  // Pricks one zone fewer than needed. With 8 zones cracks_at is 5: this loop takes zones 0 to 3,
  // and the prick after it takes zone 4, the fifth.
  for (size_t i = 0; i + 1 < cracks_at; ++i) prick(zones[i]);
  EXPECT_FALSE(candy().innerBreak) << "all but three zones are needed";
  prick(zones[cracks_at - 1]);
  EXPECT_TRUE(candy().innerBreak);
  EXPECT_FALSE(candy().outline->active_self());
  // The crack itself counts as a break, though no segment has been traced yet.
  EXPECT_EQ(candy().currentBreakcount, 1);

  trace_circle(0, 2 * pi + 0.05f);
  h.run_seconds(0.5);
  // At least, not exactly: the crack has already added one, so the traced segments can carry the
  // count past the total. Reaching the total doesn't celebrate here, because innerBreak is set.
  EXPECT_GE(candy().currentBreakcount, candy().totalBreakCount);
  EXPECT_EQ(plays(candy().congretsFx), 0u);
  EXPECT_FALSE(c->endFx->active_self());
}

// The shape's crack threshold for shapes of few zones: n − 3 crossings, and
// with three or fewer zones the first one; every crossing after it breaks again.
TEST(CandyInnerThreshold, AShapeCracksOnItsNMinusThirdZone) {
  engine::Harness h;
  engine::Log::set_echo(false);
  for (const auto& [zones, cracks_on] : {std::pair{2, 1}, std::pair{3, 1}, std::pair{4, 1}, std::pair{8, 5}}) {
    SCOPED_TRACE(zones);
    // The init-capture makes a plain copy, since a structured binding can't be captured portably
    // by name in a lambda.
    h.load("Shape", [zones = zones](engine::Engine& e) {
      Object* root = e.create("Candy");
      root->add_component<Candy>()->totalBreakCount = 1;
      Object* shape = e.create("Inner", &root->transform());
      for (int i = 0; i < zones; ++i) e.create("Zone", &shape->transform())->add_component<CandyInnerPart>();
      shape->add_component<CandyInner>()->_candy = root->get_component<Candy>();
    });
    h.run_frames(1);
    auto* inner = h.find_component<CandyInner>("Inner");
    // The shape has counted its zones by the end of the first frame; the threshold is worked out
    // from this number.
    ASSERT_EQ(inner->collsionCount, zones);
    int crossed = 0;
    // The bound on crossed ends the loop for a shape that doesn't crack, so the test fails on the
    // count below and doesn't hang.
    while (!h.find_component<Candy>("Candy")->innerBreak && crossed < zones) {
      // Stands in for the needle entering a zone: the counter goes up first, then MoveTheCandy()
      // judges it. With 8 zones the calls at 1 to 4 leave the shape whole and the call at 5 cracks
      // it.
      ++inner->currentcollisionCount;
      ++crossed;
      inner->MoveTheCandy();
    }
    EXPECT_EQ(crossed, cracks_on);
    Candy* candy = h.find_component<Candy>("Candy");
    EXPECT_EQ(candy->currentBreakcount, 1);
    ++inner->currentcollisionCount;
    inner->MoveTheCandy();
    // Past the threshold each crossing adds another break, here from 1 to 2, even with
    // totalBreakCount at 1.
    EXPECT_EQ(candy->currentBreakcount, 2);
  }
}

TEST_F(CandyFixture, TheScratchFadesInWhileTheNeedleMovesAndOutWhenItStops) {
  load();
  h.touch_down(0, screen({0, -250}));
  h.run_frames(1);
  for (int i = 1; i <= 40; ++i) {
    // Runs from x = -190 to 200 in strides of 10, at least 250 from the middle and so well outside
    // the groove at 150.
    h.touch_move(0, screen({-200 + 10.0f * float(i), -250}));
    h.run_frames(1);
    // The fade may overshoot the loudest level by one frame's share, kFade / 60; the last term is
    // for rounding.
    EXPECT_LE(volume(), NeedleDrag::kLoudest + NeedleDrag::kFade / 60 + 1e-4f);
  }
  EXPECT_TRUE(needle->isLoop);
  EXPECT_GE(volume(), NeedleDrag::kLoudest);
  h.run_seconds(0.2);  // held still
  EXPECT_FALSE(needle->isLoop);
  EXPECT_EQ(volume(), 0.0f);
  h.touch_up(0, screen({200, -250}));
  h.run_frames(1);
}

TEST_F(CandyFixture, WithSoundOffTheScratchingLoopIsSilent) {
  load();
  h.touch_down(0, screen({0, -250}));
  h.run_frames(1);
  for (int i = 1; i <= 20; ++i) {
    h.touch_move(0, screen({-100 + 10.0f * float(i), -250}));
    h.run_frames(1);
  }
  // Makes sure the loop can be heard first, or the silence below would prove nothing.
  ASSERT_GT(volume(), 0.2f);
  // A stored 1 means sound off. The needle keeps moving afterwards, so the silence can't come from
  // the fade of a needle at rest.
  prefs().set_int("Sound", 1);
  for (int i = 1; i <= 10; ++i) {
    h.touch_move(0, screen({100 + 10.0f * float(i), -250}));
    h.run_frames(1);
  }
  // Starts at -1, which no match would leave in place: the loop's voice must still be there, with
  // its gain at zero.
  float gain = -1;
  for (const engine::VoiceView& v : h.audio().voices())
    if (v.source == needle->bolt_fx.get()) gain = v.gain;
  EXPECT_EQ(gain, 0.0f) << "the loop caught playing goes silent";
}

TEST_F(CandyFixture, LiftingOrCancelingSendsTheNeedleToRestAndTheNextTouchPlacesItDirectly) {
  load();
  h.touch_down(0, screen({0, -250}));
  h.run_frames(1);
  // One frame is enough: the needle jumps to the finger and doesn't glide there from its rest.
  EXPECT_NEAR(needle_at().y, centre().y - 250, 0.5f);
  h.touch_up(0, screen({0, -250}));
  h.run_frames(1);
  EXPECT_EQ(needle_at(), rest());
  EXPECT_FALSE(needle->isLoop);

  h.touch_down(0, screen({200, 100}));
  h.run_frames(1);
  EXPECT_NEAR(needle_at().x, centre().x + 200, 0.5f);
  h.touch_move(0, screen({210, 100}));
  h.run_frames(1);
  // The loop has to be running here for its stop after the cancel to mean anything.
  ASSERT_TRUE(needle->isLoop);
  h.input().cancel(0);
  h.run_frames(1);
  EXPECT_EQ(needle_at(), rest()) << "a canceled touch lifts the needle";
  EXPECT_FALSE(needle->isLoop);
}

TEST_F(CandyFixture, UnderTheAdPanelTheNeedleRestsAndTheScratchFadesOut) {
  load();
  h.touch_down(0, screen({0, -250}));
  h.run_frames(1);
  for (int i = 1; i <= 20; ++i) {
    h.touch_move(0, screen({-100 + 10.0f * float(i), -250}));
    h.run_frames(1);
  }
  // The finger stays down throughout; the flag alone must send the needle to rest and fade the
  // scratch.
  caller->isAdPanelOPen = true;
  h.run_seconds(0.3);
  EXPECT_EQ(needle_at(), rest());
  EXPECT_EQ(volume(), 0.0f);
}

TEST_F(CandyFixture, OnlyTheFirstShapeIsFreeAndALockedOneComesWithARewardedAd) {
  load();
  for (int i = 0; i < int(c->selection.size()); ++i) {
    SCOPED_TRACE(i);
    // A card's children are taken by position: 0 is the highlight, 1 the lock badge. Reordering
    // them in the scene breaks these checks.
    const engine::Transform& b = c->selection[size_t(i)]->transform();
    EXPECT_EQ(prefs().get_int("Candy" + std::to_string(i)), i == 0 ? 1 : 0);
    EXPECT_EQ(b.child(1)->object().active_self(), i != 0) << "lock badge";
    EXPECT_EQ(b.child(0)->object().active_self(), i == 0) << "highlight";
  }
  // Kept only to compare addresses; it isn't read through after the respawn.
  const Object* first = c->prevObj.get();
  c->Next();
  h.run_frames(1);
  EXPECT_EQ(c->currentIndex, 0) << "with only shape 0 unlocked, next respawns it";
  EXPECT_NE(c->prevObj.get(), first);

  tap_card(2);
  // The tap on a locked card only asks for the ad. The shape stays at 0 until grant() delivers the
  // reward, which then unlocks and selects shape 2 together.
  EXPECT_EQ(ads->requests, 1);
  EXPECT_EQ(analytics->events.size(), 0u) << "no event for the candy's ad";
  EXPECT_EQ(c->currentIndex, 0);
  ads->grant();
  h.run_frames(1);
  EXPECT_EQ(prefs().get_int("Candy2"), 1);
  EXPECT_EQ(c->currentIndex, 2);
  EXPECT_FALSE(c->selection[2]->transform().child(1)->object().active_self());
  EXPECT_TRUE(c->selection[2]->transform().child(0)->object().active_self());
  EXPECT_FALSE(c->selection[0]->transform().child(0)->object().active_self());
  // Searches for the source's name inside the spawned candy's name, so the two needn't be equal.
  EXPECT_NE(candy().object().name().find(c->Candies[2]->name()), std::string::npos) << candy().object().name();
  // Next walks the unlocked shapes only.
  c->Next();
  h.run_frames(1);
  // From 2, with only 0 and 2 unlocked, next skips the locked shapes and wraps round to 0.
  EXPECT_EQ(c->currentIndex, 0);
}

TEST_F(CandyFixture, TheStaticInstanceReadsEmptyOnceTheSceneIsGone) {
  load();
  ASSERT_TRUE(SquidGameController::instance);
  // Loading another scene takes the controller away; the static handle must then test false and
  // not keep a stale pointer.
  h.load("Empty", [](engine::Engine&) {});
  h.run_frames(1);
  EXPECT_FALSE(SquidGameController::instance);
  load();
  EXPECT_EQ(SquidGameController::instance.get(), h.find_component<SquidGameController>())
      << "the new visit's controller";
}

}  // namespace
}  // namespace toys::test
