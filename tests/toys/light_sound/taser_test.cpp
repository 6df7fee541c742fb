// The taser on the virtual clock: holding and releasing the trigger (the arc
// at the shown model's electrodes, the crackle, the glows), the buzz's
// countdown, the ad panel's release, the colour under the slider's handle,
// the kit's range checks, and the models' rewarded unlocks.
#include "toys/light_sound/taser.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/ad_caller.h"
#include "engine/audio/audio_source.h"
#include "engine/prefs/prefs.h"
#include "engine/render/particle_system.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_image.h"
#include "tests/shell/facade_fakes.h"
#include "tests/toys/common/toy_fixture.h"
#include "toys/light_sound/taser_scene.h"

namespace toys::test {
namespace {

using engine::HapticKind;
using engine::Object;
using engine::Vec2;
using shell_test::FakeAds;
using shell_test::FakeAnalytics;

class TaserFixture : public ToyFixture {
 protected:
  TaserFixture() {
    ads = &facades.install_ads();
    analytics = &facades.install_analytics();
    caller = &facades.install_ad_caller();
  }

  // Both pointers belong to the scene just loaded. Loading again replaces them, so a pointer
  // copied from an earlier visit must not be used afterwards.
  void load() {
    h.load(std::string(kTaserScene), build_taser);
    h.run_frames(1);
    refs = h.find_component<ReferenceContainer>();
    taser = h.find_component<Taser>();
    ASSERT_NE(refs, nullptr);
    ASSERT_NE(taser, nullptr);
  }

  [[nodiscard]] engine::Engine& e() { return h.engine(); }
  [[nodiscard]] engine::PrefStore& prefs() { return e().service<engine::Prefs>().game(); }
  [[nodiscard]] Vec2 centre_of(Object& o) {
    // Corners 0 and 2 are diagonal, so their mean is the centre: (0, 0) and (100, 40) give (50,
    // 20).
    const auto c = engine::RectTransform::of(o).world_corners();
    return Vec2((c[0] + c[2]) * 0.5f);
  }
  [[nodiscard]] Vec2 trigger() { return centre_of(*h.find("Trigger")); }
  // Includes one frame with the trigger held, which tests that count frames have to add to their
  // own.
  void press() {
    h.touch_down(0, trigger());
    h.run_frames(1);
  }
  void release() {
    h.touch_up(0, trigger());
    h.run_frames(1);
  }
  void tap_card(int i) {
    h.tap(centre_of(*refs->taserBtn[size_t(i)]));
    h.run_frames(2);
  }
  [[nodiscard]] bool arc_on() { return taser->particleEffect->active_self(); }
  [[nodiscard]] bool own_glow_on() { return taser->flickerer->active_self(); }
  // The glow shared through the static reference, separate from the taser's own glow above. Both
  // must go dark on release.
  [[nodiscard]] bool flash_on() { return ReferenceContainer::_flickerer->active_self(); }
  [[nodiscard]] size_t buzzes() { return h.haptics().count(HapticKind::medium_impact); }
  [[nodiscard]] engine::AudioSource& crackle() { return *ReferenceContainer::_objAudioManager->objAudioSrc; }
  // The children of the transform parent stand in model order, each placed at its model's
  // electrodes.
  [[nodiscard]] engine::Vec3 marker(int model) {
    return taser->transformParent->transform().child(size_t(model))->local_position();
  }
  [[nodiscard]] ColorPicker& picker() { return *h.find_component<ColorPicker>(); }
  [[nodiscard]] const engine::Texture& bar() {
    return *h.find_component<engine::UiImage>("Color Bar")->sprite->texture;
  }

  FakeAds* ads = nullptr;
  FakeAnalytics* analytics = nullptr;
  ads::AdCaller* caller = nullptr;
  ReferenceContainer* refs = nullptr;
  Taser* taser = nullptr;
};

TEST_F(TaserFixture, HoldingTheTriggerPlaysTheArcCrackleAndGlowsAndReleasingHidesThemAll) {
  load();
  EXPECT_FALSE(arc_on());
  press();
  EXPECT_TRUE(taser->isItemTapped);
  EXPECT_TRUE(arc_on());
  EXPECT_EQ(taser->particleEffect->transform().local_position(), marker(0));
  EXPECT_TRUE(own_glow_on());
  EXPECT_TRUE(crackle().is_playing());
  EXPECT_TRUE(crackle().loop());
  // The shared glow is looked for one frame later than the arc and the taser's own glow, which are
  // already on in the frame of the press.
  h.run_frames(1);
  EXPECT_TRUE(flash_on()) << "the shared glow shows while held";

  release();
  EXPECT_FALSE(taser->isItemTapped);
  EXPECT_FALSE(arc_on());
  EXPECT_FALSE(own_glow_on());
  EXPECT_FALSE(flash_on()) << "every flicker the press showed is hidden";
  EXPECT_FALSE(crackle().is_playing());
}

// The countdown is never restarted: a short press buzzes once, and past
// 0.3 s of holding in the visit every held frame buzzes, later presses too.
TEST_F(TaserFixture, TheBuzzPulsesOnceAtAPressThenEveryHeldFramePastAccumulatedHolding) {
  load();
  press();
  // With the frame inside press() this makes 5 held frames, about 0.08 s at 60 frames a second.
  h.run_frames(4);
  release();
  EXPECT_EQ(buzzes(), 1u) << "a press shorter than 0.3 s";
  h.run_seconds(0.5);
  EXPECT_EQ(buzzes(), 1u);

  press();
  // This hold adds 31 frames to the 5 already gathered. The 0.3 s mark is 18 frames, so about 18
  // of the 36 lie past it, which leaves a margin over the 15 asked for.
  h.run_seconds(0.5);
  release();
  const size_t after_long = buzzes();
  EXPECT_GT(after_long, 15u) << "every frame once 0.3 s of holding has gathered";

  press();
  h.run_frames(3);
  // Four is the frame inside press() plus the three run here. The holding gathered earlier still
  // counts, so there is no new wait.
  EXPECT_EQ(buzzes(), after_long + 4) << "a later press buzzes from its first frame";
}

TEST_F(TaserFixture, TheBuzzFollowsItsOwnSwitchNotTheGamesVibrationSwitch) {
  struct Case {
    int vibration, haptic_status;
    bool buzzes;
  };
  // The two keys have opposite senses: 1 under "Vibration" is off, while 1 under "hapticStatus" is
  // on. Each case sets them against each other, so a buzz that followed the game's switch would
  // fail both.
  for (const Case c : {Case{1, 1, true}, Case{0, 0, false}}) {
    SCOPED_TRACE(c.haptic_status);
    prefs().set_int("Vibration", c.vibration);
    prefs().set_int("hapticStatus", c.haptic_status);
    load();
    // The pulse count runs on across both loads, so each case compares with its own starting
    // point.
    const size_t before = buzzes();
    press();
    h.run_frames(2);
    release();
    EXPECT_EQ(buzzes() > before, c.buzzes);
  }
}

TEST_F(TaserFixture, WithSoundOffTheArcPlaysSilently) {
  prefs().set_int("Sound", 1);
  load();
  press();
  EXPECT_TRUE(arc_on());
  EXPECT_FALSE(crackle().is_playing());
  EXPECT_TRUE(h.audio().events().empty());
}

TEST_F(TaserFixture, TheAdPanelReleasesAHeldTaser) {
  load();
  press();
  h.run_frames(2);
  ASSERT_TRUE(flash_on());
  // No lift is sent: the taser has to notice the panel by itself in the frames that follow and let
  // go of everything the press started.
  caller->isAdPanelOPen = true;
  h.run_frames(2);
  EXPECT_FALSE(taser->isItemTapped);
  EXPECT_FALSE(arc_on());
  EXPECT_FALSE(own_glow_on());
  EXPECT_FALSE(flash_on());
  EXPECT_FALSE(crackle().is_playing());
  // The lift that comes after changes nothing; a press under the panel does nothing.
  release();
  press();
  EXPECT_FALSE(arc_on());
}

// The column read under the handle, for handle positions across a bar of
// width 720: the far end reads the last column, never past it.
TEST(TaserColorPick, TheColumnIsClampedToTheBar) {
  engine::Image img(4, 2);
  // Red rises by a third per column, which makes each column recognisable, and both rows are
  // alike, so the row read does not affect the result.
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) img.set(x, y, engine::Color(float(x) / 3, 0.5f, 1, 1));
  const engine::Texture tex(img);
  struct Case {
    // The handle's position measured from the bar's centre, so a bar 720 wide runs from -360 to
    // 360.
    float hx;
    int column;
  };
  // Each of the 4 columns covers 180 units. A handle at -1 is 359 from the left edge, so column 1;
  // 0 is 360 from it, so column 2; 360 would give column 4 and is held to 3. Positions beyond
  // either end, -400 and 500, read the nearest column.
  for (const Case c :
       {Case{-360, 0}, Case{-400, 0}, Case{-1, 1}, Case{0, 2}, Case{359, 3}, Case{360, 3}, Case{500, 3}}) {
    SCOPED_TRACE(c.hx);
    EXPECT_EQ(ColorPicker::Pick(tex, {c.hx, 0}, {720, 44}), img.get(c.column, 1));
  }
}

TEST_F(TaserFixture, TheSliderPicksTheBarsColourForTheArcAndTheGlow) {
  load();
  const engine::Texture& tex = bar();
  EXPECT_EQ(picker().output, tex.get_pixel(0, tex.height() / 2)) << "the handle starts at the left end";
  ReferenceContainer::_colorScroller->set_value(1);
  h.run_frames(1);
  const engine::Color far = tex.get_pixel(tex.width() - 1, tex.height() / 2);
  EXPECT_EQ(glm::vec3(picker().output), glm::vec3(far)) << "the far end reads the bar's last column";
  // The comparison above would also pass if the bar itself ended in black, so its brightness is
  // checked separately.
  EXPECT_GT(far.r + far.g + far.b, 1.0f) << "not black";
  const engine::Color sparks = picker().magic->start_color.max;
  // The sparks take the picked red, green and blue with full alpha.
  EXPECT_EQ(sparks, engine::Color(far.r, far.g, far.b, 1));

  // The shared glow takes the colour and keeps its own alpha.
  press();
  h.run_frames(2);
  const auto* flash = ReferenceContainer::_flickerer->get_component<engine::UiImage>();
  EXPECT_EQ(glm::vec3(flash->color), glm::vec3(far));
  // An alpha below 1 shows that only the colour was copied to the glow, not the full alpha the
  // sparks get.
  EXPECT_LT(flash->color.a, 1.0f);

  picker().ResetColorToWhite();
  EXPECT_EQ(picker().output, engine::Color(1));
  EXPECT_EQ(picker().magic->start_color.max, engine::Color(1));
}

TEST_F(TaserFixture, TwoModelsAreFreeAndALockedOneComesWithARewardedAd) {
  load();
  for (int i = 0; i < int(refs->taserBtn.size()); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(prefs().get_int("taser" + std::to_string(i)), i < 2 ? 1 : 0);
    // The card's first child is shown exactly while the model is locked, so it must be hidden on
    // the two free cards.
    EXPECT_EQ(refs->taserBtn[size_t(i)]->transform().child(0)->object().active_self(), i >= 2);
  }
  tap_card(1);
  EXPECT_EQ(refs->shown_index(), 1);
  EXPECT_EQ(ads->requests, 0);

  tap_card(3);
  // The tap only asks for the ad. The stored unlock, the card and the shown model change when the
  // reward is granted below.
  EXPECT_EQ(ads->requests, 1);
  EXPECT_EQ(analytics->count("RewardedEvents", "OnItemSelection"), 1u);
  EXPECT_EQ(refs->shown_index(), 1) << "the locked model is not shown";
  ads->grant();
  EXPECT_EQ(prefs().get_int("taser3"), 1);
  EXPECT_FALSE(refs->taserBtn[3]->transform().child(0)->object().active_self());
  EXPECT_EQ(refs->shown_index(), 3);
  // Grants again without a new tap, so a repeated reward must leave the model on show as it is.
  ads->grant();
  EXPECT_EQ(refs->shown_index(), 3) << "a second reward changes nothing";
}

TEST_F(TaserFixture, TheArcPlaysAtTheElectrodesOfTheModelOnShow) {
  load();
  tap_card(1);
  EXPECT_EQ(prefs().get_int("currentItem"), 1);
  press();
  EXPECT_EQ(taser->particleEffect->transform().local_position(), marker(1));
  // Without this difference the check above would also pass for an arc left at the first model's
  // electrodes.
  EXPECT_NE(marker(1), marker(0)) << "the models' electrodes differ";
}

TEST_F(TaserFixture, AStoredModelOutOfRangeOrAnItemIndexOutOfRangeNeverBreaksAPress) {
  // One index below the range and one above it, each stored before the scene loads.
  for (const int stored : {-1, 9}) {
    SCOPED_TRACE(stored);
    prefs().set_int("currentItem", stored);
    load();
    press();
    EXPECT_TRUE(arc_on());
    EXPECT_EQ(taser->particleEffect->transform().local_position(), marker(0)) << "the model on show";
    release();
  }
  // The stored index itself, out of range, still reads as the first model.
  prefs().set_int("currentItem", 9);
  // The scene is not reloaded here, so the bad index is met by the press itself and not by the
  // loading step.
  press();
  EXPECT_EQ(taser->particleEffect->transform().local_position(), marker(0));
  release();

  auto* parent = ReferenceContainer::_items.get();
  ASSERT_NE(parent, nullptr);
  parent->activeItemInd = 5;
  // Switching the object off and on makes the parent take up the index just set, which has no item
  // behind it.
  parent->object().set_active(false);
  parent->object().set_active(true);
  press();
  EXPECT_FALSE(arc_on()) << "no item: the trigger does nothing";
}

TEST_F(TaserFixture, TheStaticReferencesReadEmptyOnceTheSceneIsGone) {
  load();
  // Shows that the reference was filled in during the visit, so reading empty later means it was
  // lost with the scene and not that it was never set.
  ASSERT_TRUE(ReferenceContainer::_objAudioManager);
  h.load("Empty", [](engine::Engine&) {});
  h.run_frames(1);
  EXPECT_FALSE(ReferenceContainer::_objAudioManager);
  EXPECT_FALSE(ReferenceContainer::_flickerer);
  EXPECT_FALSE(ReferenceContainer::_colorScroller);
}

}  // namespace
}  // namespace toys::test
