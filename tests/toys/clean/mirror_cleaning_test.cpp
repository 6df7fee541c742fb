// Mirror cleaning on the virtual clock: the mirrors and their rewarded
// unlocks, the stored selection, the wiping sound's fades and the grime that
// wipes off to a clean, sparkling mirror.
#include "toys/clean/mirror_cleaning.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/ad_caller.h"
#include "engine/audio/audio_source.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"
#include "tests/shell/facade_fakes.h"
#include "tests/toys/common/toy_fixture.h"
#include "toys/clean/mirror_cleaning_looks.h"
#include "toys/clean/mirror_cleaning_scene.h"

namespace toys::test {
namespace {

using engine::Vec2;

// The helpers below read the loaded scene through `cm`, so a test calls load() first and looks
// `cm` up again after a Restart().
class MirrorFixture : public ToyFixture {
 protected:
  void load() {
    h.load(std::string(kMirrorCleaningScene), build_mirror_cleaning);
    h.run_frames(2);
    cm = h.find_component<CleaningMirror>();
    // A failed ASSERT here returns from load() alone; the calling test carries on with a null
    // `cm`.
    ASSERT_NE(cm, nullptr);
  }
  engine::PrefStore& prefs() { return h.engine().service<engine::Prefs>().game(); }
  // Gives the lowest index whose mirror is active, or -1 when none is. on_glass() and grime() use
  // the result as an index unchecked, so both need a mirror on show.
  [[nodiscard]] int shown() const {
    for (size_t i = 0; i < cm->mirrors.size(); ++i)
      if (cm->mirrors[i]->active_self()) return int(i);
    return -1;
  }
  [[nodiscard]] bool badge(int i) const {
    // Relies on child order: card i is child i of the row, and its badge is that card's first
    // child.
    return cm->btn_transform->child(size_t(i))->child(0)->object().active_self();
  }
  void tap_card(int i) {
    const auto c = engine::RectTransform::of(cm->btn_transform->child(size_t(i))->object()).world_corners();
    // Corners 0 and 2 lie diagonally opposite, so half their sum is the card's centre.
    h.tap(Vec2((c[0] + c[2]) * 0.5f));
    h.run_frames(3);
  }
  // Screen points of the mirror's glass, from fractions of its width and height.
  [[nodiscard]] Vec2 on_glass(float fx, float fy) {
    auto* cam = engine::Camera::main(h.engine());
    const engine::Vec3 c = cm->mirrors[size_t(shown())]->transform().position();
    // The fractions are centred first, then scaled to a glass 6.4 by 8 world units: (0.5, 0.5) is
    // the mirror's position, and fx = 0.97 lands 0.47 * 6.4, about 3.0 units, to its right.
    return Vec2(cam->world_to_screen(c + engine::Vec3((fx - 0.5f) * 6.4f, (fy - 0.5f) * 8.0f, 0)));
  }
  [[nodiscard]] MirrorGrime& grime() { return *cm->mirrors[size_t(shown())]->get_component<MirrorGrime>(); }
  [[nodiscard]] float volume() const { return cm->bolt_fx->volume(); }
  // Rows of strokes over the whole glass, left and right.
  void wipe_all(int rows = 9) {
    for (int r = 0; r < rows; ++r) {
      // Nine rows run from 0.06 to 0.94 of the height, 0.11 apart. The division by rows - 1 means
      // `rows` must be at least 2.
      const float y = 0.06f + 0.88f * float(r) / float(rows - 1);
      h.drag(on_glass(r % 2 ? 0.97f : 0.03f, y), on_glass(r % 2 ? 0.03f : 0.97f, y), 0.3f);
      // 22 frames at 60 fps are about 0.37 s, so the 0.3 s stroke has ended before the next one
      // starts.
      h.run_frames(22);
      if (grime().clean()) return;
    }
  }

  CleaningMirror* cm = nullptr;
};

TEST_F(MirrorFixture, FirstRunShowsMirrorZeroWithTwoFreeMirrors) {
  load();
  ASSERT_EQ(cm->mirrors.size(), 4u);
  EXPECT_EQ(shown(), 0);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // Mirrors 0 and 1 are stored as unlocked on a first run; 2 and 3 read 0 and carry the badge.
    EXPECT_EQ(prefs().get_int("mirror" + std::to_string(i)), i < 2 ? 1 : 0);
    EXPECT_EQ(badge(i), i >= 2);
  }
}

TEST_F(MirrorFixture, AFreeMirrorIsShownAndStoredAndTheSameOneDoesNothing) {
  auto& ads = facades.install_ads();
  auto& analytics = facades.install_analytics();
  load();
  // Mirror 0 is already on show, so this tap must neither ask for an ad nor log an event.
  tap_card(0);
  EXPECT_EQ(ads.requests, 0);
  EXPECT_EQ(analytics.count("RewardedEvents"), 0u);
  tap_card(1);
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(prefs().get_int(kMirrorKey), 1);
  EXPECT_EQ(ads.requests, 0);
}

TEST_F(MirrorFixture, ALockedMirrorIsStoredOnlyOnceItsRewardArrives) {
  auto& ads = facades.install_ads();
  auto& analytics = facades.install_analytics();
  load();
  // Choosing mirror 1 first makes the stored value differ from the default 0, so a declined ad
  // that reset the choice would be noticed.
  tap_card(1);
  tap_card(3);
  EXPECT_EQ(ads.requests, 1);
  EXPECT_EQ(analytics.count("RewardedEvents", "OnItemSelection"), 1u);
  ads.decline();
  EXPECT_EQ(prefs().get_int(kMirrorKey), 1) << "a closed ad leaves the old choice stored";
  EXPECT_EQ(shown(), 1);
  // Asking again works, and this time the reward comes.
  tap_card(3);
  EXPECT_EQ(ads.requests, 2);
  ads.grant();
  h.run_frames(1);
  EXPECT_EQ(prefs().get_int("mirror3"), 1);
  EXPECT_EQ(prefs().get_int(kMirrorKey), 3);
  EXPECT_EQ(shown(), 3);
  EXPECT_FALSE(badge(3));
  // The choice survives a restart.
  cm->Restart();
  h.run_frames(2);
  // The restart loads the scene anew, so the component is looked up again before its mirrors are
  // read.
  cm = h.find_component<CleaningMirror>();
  EXPECT_EQ(shown(), 3);
}

TEST_F(MirrorFixture, AStoredSelectionThatNamesNoFreeMirrorShowsTheFirst) {
  // With four mirrors, -1, 4 and 99 are out of range, while 2 is a real mirror that is still
  // locked. The value is written before load() because the scene picks its mirror while starting.
  for (const int stored : {-1, 4, 99, 2}) {
    SCOPED_TRACE(stored);
    prefs().set_int(kMirrorKey, stored);
    load();
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(cm->selectIndex, 0);
  }
}

TEST_F(MirrorFixture, TheWipingSoundFadesUpOverTheMirrorAndDownWhenTheFingerRests) {
  load();
  EXPECT_EQ(volume(), 0.0f);
  h.touch_down(0, on_glass(0.3f, 0.5f));
  for (int i = 1; i <= 15; ++i)
    h.at(h.now() + 0.016 * i, [this, i] { h.touch_move(0, on_glass(0.3f + 0.02f * float(i), 0.5f)); });
  // The moves are 0.016 s apart and end at 0.24 s, while 14 frames take about 0.233 s, so the
  // volume is sampled with the finger still moving.
  h.run_frames(14);
  const float moving = volume();
  EXPECT_GT(moving, 0.4f) << "fades started every frame the finger moves swell the sound";
  h.run_frames(14);  // the finger rests: stationary frames fade it down
  EXPECT_LT(volume(), moving * 0.75f);
  // At 60 fps 0.2 s is 12 frame steps, and counting both ends gives 13 overlapping fades.
  EXPECT_EQ(cm->running_fades(), 13) << "one fade a frame, each lasting 0.2 s, side by side";
  h.touch_up(0, on_glass(0.6f, 0.5f));
  // 20 frames are about 0.33 s, longer than a 0.2 s fade, so those still running at the lift have
  // time to end.
  h.run_frames(20);
  EXPECT_FLOAT_EQ(volume(), 0.0f) << "with no touch the last fades run out at silence";
  EXPECT_EQ(cm->running_fades(), 0);
  // A touch moving over empty wall starts no fade.
  h.touch_down(0, Vec2(30, 1500));
  h.run_frames(1);
  EXPECT_EQ(cm->running_fades(), 0);
  h.touch_up(0, Vec2(30, 1500));
  h.run_frames(2);
}

TEST_F(MirrorFixture, TheWipingSoundIsLeftAloneWithSoundOffAndFadesOutUnderTheAdPanel) {
  auto& caller = facades.install_ad_caller();
  load();
  // The switch is stored inverted: 1 turns the sound off and 0 turns it on.
  prefs().set_int("Sound", 1);
  h.drag(on_glass(0.2f, 0.5f), on_glass(0.8f, 0.5f), 0.3f);
  h.run_frames(25);
  EXPECT_EQ(volume(), 0.0f);
  EXPECT_EQ(cm->running_fades(), 0);
  prefs().set_int("Sound", 0);
  h.touch_down(0, on_glass(0.2f, 0.4f));
  for (int i = 1; i <= 10; ++i)
    h.at(h.now() + 0.016 * i, [this, i] { h.touch_move(0, on_glass(0.2f + 0.03f * float(i), 0.4f)); });
  // Eight frames, about 0.13 s, fall inside the 0.16 s of moves, so the sound is still swelling
  // when the panel opens.
  h.run_frames(8);
  ASSERT_GT(volume(), 0.2f);
  caller.isAdPanelOPen = true;
  // The touch is never lifted, so the fall in volume comes from the panel and not from a release.
  h.run_frames(40);
  EXPECT_LT(volume(), 0.08f);
  caller.isAdPanelOPen = false;
}

TEST_F(MirrorFixture, WipingTheWholeGlassLeavesItCleanWithSparklesAndAChime) {
  load();
  MirrorGrime& g = grime();
  EXPECT_FLOAT_EQ(g.grime_left(), 1.0f);
  // One pass leaves streaks: the grime is thinner but far from gone.
  h.drag(on_glass(0.05f, 0.5f), on_glass(0.95f, 0.5f), 0.3f);
  h.run_frames(25);
  EXPECT_LT(g.grime_left(), 1.0f);
  EXPECT_FALSE(g.clean());
  // One set of rows may not be enough, so up to four are tried; both loops stop once the glass is
  // clean.
  for (int pass = 0; pass < 4 && !g.clean(); ++pass) wipe_all();
  ASSERT_TRUE(g.clean());
  EXPECT_EQ(g.grime->progress_byte(), 0) << "the rest goes at once";
  EXPECT_GT(g.sparkles->particle_count(), 0);
  // Exactly one chime: becoming clean is a single event, however many strokes led up to it.
  EXPECT_EQ(h.audio().play_count("mirror_clean"), 1u);
  // A restart brings the grime back.
  cm->Restart();
  h.run_frames(2);
  cm = h.find_component<CleaningMirror>();
  // grime() is called afresh here, as `g` refers to the mirror from before the restart.
  EXPECT_FLOAT_EQ(grime().grime_left(), 1.0f);
  EXPECT_FALSE(grime().clean());
}

}  // namespace
}  // namespace toys::test
