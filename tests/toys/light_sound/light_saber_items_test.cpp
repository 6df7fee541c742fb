// The light saber's designs: two free, the rest unlocked one by one through a
// rewarded ad; the colour strip and what it tints; the popup, the tutorial
// and the way back to the menu.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "engine/ui/slider.h"
#include "saber_fixture.h"
#include "shell/gamemanager.h"
#include "shell/overlay_build.h"
#include "toys/light_sound/light_saber.h"

namespace toys::test {
namespace {

// Relies on the badge being the button's first child. It reads the badge's own flag, so a hidden
// parent makes no difference.
[[nodiscard]] bool badge_shown(const engine::Object& button) {
  return button.transform().child(0)->object().active_self();
}

TEST_F(SaberFixture, FirstRunFreesTwoDesignsBadgesTheRestAndShowsDesignZero) {
  load();
  // Asserted, not expected, because the loop below indexes both lists up to 5.
  ASSERT_EQ(gm->sabersBtn.size(), 6u);
  ASSERT_EQ(gm->lightSabers.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    // A stored 1 marks an unlocked design: 0 and 1 have it from the first run, 2 to 5 read 0. The
    // badge is the exact opposite, and only design 0 is active.
    EXPECT_EQ(prefs().get_int("light" + std::to_string(i)), i < 2 ? 1 : 0);
    EXPECT_EQ(badge_shown(*gm->sabersBtn[size_t(i)]), i >= 2);
    EXPECT_EQ(gm->lightSabers[size_t(i)]->active_self(), i == 0);
  }
  EXPECT_EQ(selector->lightSaberIndex, 0);
  EXPECT_EQ(selector->selectedLightSaber.get(), gm->lightSabers[0].get());
  ASSERT_NE(selector->lightSaberMask.get(), nullptr);
  // The mask that grows and shrinks the blade sits on the design's first child, so it has to
  // change whenever the design does.
  EXPECT_EQ(&selector->lightSaberMask->object(), &gm->lightSabers[0]->transform().child(0)->object());
}

TEST_F(SaberFixture, ChoosingAFreeDesignSwitchesTheBladeToIt) {
  load();
  tap_design(1);
  EXPECT_EQ(selector->lightSaberIndex, 1);
  EXPECT_FALSE(gm->lightSabers[0]->active_self());
  EXPECT_TRUE(gm->lightSabers[1]->active_self());
  EXPECT_EQ(&selector->lightSaberMask->object(), &gm->lightSabers[1]->transform().child(0)->object());
  press();
  h.run_seconds(0.6);
  // The blade grows as the padding at its top shrinks, so reaching minPadding means fully out.
  // This fails if the press still drives the old design's mask.
  EXPECT_LE(top_padding(), float(selector->minPadding)) << "the new design's blade grows";
}

TEST_F(SaberFixture, TheChosenCardPopsAndSettlesLiftedWhileTheOldOneSettlesFlat) {
  load();
  const auto scale = [&](int i) { return gm->sabersBtn[size_t(i)]->transform().local_scale().x; };
  // The lift is measured from the card on show and not written as a number, so the test holds for
  // whatever scale the scene uses.
  const float lifted = scale(0);
  EXPECT_GT(lifted, 1.0f) << "the design on show stands lifted";
  tap_design(1);
  // Four frames catch the pop while it is still above its resting scale. Half a second more lets
  // both cards settle.
  h.run_frames(4);
  EXPECT_GT(scale(1), lifted) << "mid-pop, past the lift";
  h.run_seconds(0.5);
  EXPECT_FLOAT_EQ(scale(1), lifted);
  EXPECT_FLOAT_EQ(scale(0), 1.0f);
}

TEST_F(SaberFixture, ALockedDesignAsksForAnAdAndAGrantedRewardUnlocksIt) {
  FakeAds& ads = facades.install_ads();
  FakeAnalytics& analytics = facades.install_analytics();
  load();
  tap_design(3);
  EXPECT_EQ(ads.requests, 1);
  EXPECT_EQ(analytics.count("RewardedEvents", "OnItemSelection"), 1u);
  // The request alone changes nothing: the stored value, the blade and the badge all wait for the
  // reward.
  EXPECT_EQ(prefs().get_int("light3"), 0);
  EXPECT_EQ(selector->lightSaberIndex, 0) << "the locked design is not shown";
  EXPECT_TRUE(badge_shown(*gm->sabersBtn[3]));

  ads.grant();
  EXPECT_EQ(prefs().get_int("light3"), 1);
  EXPECT_FALSE(badge_shown(*gm->sabersBtn[3]));
  EXPECT_EQ(selector->lightSaberIndex, 3);
  EXPECT_TRUE(gm->lightSabers[3]->active_self());

  // A second reward for the same design changes nothing.
  tap_design(1);
  // Design 1 is free, so pressing it sends no request and the count stays at 1. The repeated
  // reward must not switch the blade back to design 3.
  ads.grant();
  EXPECT_EQ(selector->lightSaberIndex, 1);
  EXPECT_EQ(prefs().get_int("light3"), 1);
  EXPECT_EQ(ads.requests, 1);

  // The unlock lasts: a fresh scene shows the design without its badge.
  h.load(std::string(kLightSaberScene), build_light_saber);
  // The preferences are kept but the scene's objects are new, so the buttons are read through the
  // manager's instance and no longer through gm, which points into the old scene.
  h.run_frames(1);
  EXPECT_FALSE(badge_shown(*LightSaberGameManager::instance->sabersBtn[3]));
  // Design 4 keeps its badge, so the reward opened only the design it was given for.
  EXPECT_TRUE(badge_shown(*LightSaberGameManager::instance->sabersBtn[4]));
}

TEST_F(SaberFixture, ARewardUnlocksTheDesignPressedLast) {
  FakeAds& ads = facades.install_ads();
  facades.install_analytics();
  load();
  // Both presses come before any reward. The single grant goes to 5, and 2 stays locked although
  // it was asked for first.
  tap_design(2);
  tap_design(5);
  ads.grant();
  EXPECT_EQ(prefs().get_int("light2"), 0);
  EXPECT_EQ(prefs().get_int("light5"), 1);
  EXPECT_EQ(selector->lightSaberIndex, 5);
}

TEST_F(SaberFixture, WithoutAnAdFacadeALockedPressStillReportsAndStaysLocked) {
  FakeAnalytics& analytics = facades.install_analytics();
  load();
  tap_design(4);
  tap_design(4);
  // One event for each press, sent even though there is nobody to show an ad.
  EXPECT_EQ(analytics.count("RewardedEvents", "OnItemSelection"), 2u);
  EXPECT_EQ(prefs().get_int("light4"), 0);
  EXPECT_TRUE(badge_shown(*gm->sabersBtn[4]));
}

// --- The colour strip ---

class SaberColours : public SaberFixture {
 protected:
  void SetUp() override {
    load();
    // The popup has to be open for these tests, since a closed one no longer passes colours on.
    // The frame after it lets the opened parts start.
    uim->OnColorPickerPressed();
    h.run_frames(1);
    picker = selector->colorPicker.get();
    strip = picker->imageToPick.get();
    // Expected colours are read from the same texture the picker uses, so the tests do not depend
    // on what the strip looks like.
    tex = strip->sprite->texture.get();
  }
  [[nodiscard]] engine::Color pixel(int x, int y) const { return tex->get_pixel(x, y); }
  // Corner 0 is the lower left and corner 2 the upper right, matching the texture's rows, which
  // count from the bottom.
  [[nodiscard]] engine::Vec2 corner(int i) const {
    return engine::Vec2(engine::RectTransform::of(strip->object()).world_corners()[size_t(i)]);
  }

  ColorPickerLight* picker = nullptr;
  engine::UiImage* strip = nullptr;
  const engine::Texture* tex = nullptr;
};

TEST_F(SaberColours, PickReadsTheStripAndClampsToItsEdgePixels) {
  const int w = tex->width(), hgt = tex->height();
  const engine::Vec2 lo = corner(0), hi = corner(2);
  struct Case {
    const char* where;
    engine::Vec2 at;
    int x, y;
  };
  // The far corner maps to x = width and y = height, one past the last pixel, so it has to be
  // pulled back to w - 1 and hgt - 1. The quarter case adds half a unit of height so that rounding
  // cannot drop it into the row below hgt / 4.
  const Case cases[] = {
      {"lower-left corner", lo, 0, 0},
      {"the far corner (x = width, y = height)", hi, w - 1, hgt - 1},
      {"past the far corner", hi + engine::Vec2(40, 60), w - 1, hgt - 1},
      {"below and left of the strip", lo - engine::Vec2(40, 60), 0, 0},
      {"top edge, middle", {(lo.x + hi.x) * 0.5f, hi.y}, w / 2, hgt - 1},
      {"a quarter up", {lo.x + 1, lo.y + (hi.y - lo.y) * 0.25f + 0.5f}, 0, hgt / 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(picker->Pick(c.at, *strip), pixel(c.x, c.y));
  }
}

TEST_F(SaberColours, TheSliderMovesTheHandleAndTheBladeTakesItsColour) {
  EXPECT_EQ(picker->outputColor, pixel(0, 0)) << "the slider starts at 0";
  picker->slider->set_value(1);
  h.run_frames(2);
  // The slider runs up the strip's first column: 0 reads row 0, 1 reads the last row and 0.5 the
  // row at half the height.
  const engine::Color top = pixel(0, tex->height() - 1);
  EXPECT_EQ(picker->outputColor, top) << "the far end reads the last pixel";
  // The path is the design, its mask, then the mask's first child, so moving the halo in the scene
  // breaks this lookup.
  auto* halo = gm->lightSabers[0]->transform().child(0)->child(0)->object().get_component<engine::SpriteRenderer>();
  EXPECT_EQ(halo->color, top);
  EXPECT_EQ(selector->fillImage->color, top);
  EXPECT_EQ(selector->lightening->start_color.min, top);
  EXPECT_EQ(selector->dots->start_color.max, top);

  picker->slider->set_value(0.5f);
  h.run_frames(2);
  EXPECT_EQ(picker->outputColor, pixel(0, tex->height() / 2));
  // A closed popup keeps the colour.
  uim->CloseColorPickerPopup();
  // The slider moves to 0 while the popup is closed. The halo must keep the middle row's colour
  // and not take that of pixel (0, 0).
  picker->slider->set_value(0);
  h.run_frames(2);
  EXPECT_EQ(halo->color, pixel(0, tex->height() / 2));
}

TEST_F(SaberFixture, ColourListenersIgnoreColoursWithNothingToTint) {
  load();
  engine::Object* bare = h.engine().create("Bare");
  bare->add_component<ColorEffecterLight>();
  h.run_frames(1);
  // There is no expectation for this call: the listener on the bare object has nothing to colour,
  // and getting past the line is the check.
  ColorPickerLight::ColorChange.invoke(engine::Color(0.2f, 0.4f, 0.6f, 1));
  h.engine().destroy(bare);
  // The bare listener has to be gone before the count is taken, or it would be part of the number
  // compared below.
  h.run_frames(1);
  const size_t listening = ColorPickerLight::ColorChange.listener_count();
  const size_t on_design = gm->lightSabers[0]->get_components_in_children<ColorEffecterLight>().size();
  // With no listener on the design the last comparison would hold without testing anything.
  ASSERT_GT(on_design, 0u);
  gm->lightSabers[0]->set_active(false);
  // No frame runs after the design is switched off, so its listeners have to leave at once.
  EXPECT_EQ(ColorPickerLight::ColorChange.listener_count(), listening - on_design) << "a disabled listener leaves";
}

// --- Popup, tutorial and the way home ---

TEST_F(SaberFixture, TheColourButtonTogglesThePopupAndATapHidesTheTutorial) {
  load();
  engine::Object* popup = uim->colorPickerPopup.get();
  engine::Object* tutorial = uim->lightSaberTutorial.get();
  EXPECT_TRUE(uim->lightSaberPanel->active_self());
  EXPECT_FALSE(popup->active_self());
  EXPECT_TRUE(tutorial->active_self());
  h.tap(centre_of(*h.find("Color Button")));
  h.run_frames(2);
  EXPECT_TRUE(popup->active_self());
  h.tap(centre_of(*h.find("Color Button")));
  h.run_frames(2);
  EXPECT_FALSE(popup->active_self());
  // The second tap closed the popup, so it is opened again by a direct call to give the close
  // button something to close.
  uim->OnColorPickerPressed();
  h.run_frames(1);
  h.tap(centre_of(*h.find("Close Color Picker")));
  h.run_frames(2);
  EXPECT_FALSE(popup->active_self());
  h.tap(centre_of(*tutorial));
  h.run_frames(2);
  EXPECT_FALSE(tutorial->active_self());
}

TEST_F(SaberFixture, BackGoesToTheMainMenuWithoutTheShellsManager) {
  // A stub stands in for the menu scene, so going back has a registered scene to load.
  h.engine().register_scene("MainMenu", [](engine::Engine& e) { e.create("Menu Stub"); });
  load();
  ASSERT_EQ(shell::Gamemanager::instance, nullptr);
  uim->OnBackPressed();
  h.run_frames(2);
  EXPECT_EQ(h.engine().active_scene_name(), "MainMenu");
  // The missing manager is a supported case here, so the way back must not log a single warning.
  for (const auto& line : h.log().lines()) EXPECT_NE(line.level, engine::LogLevel::warning) << line.text;
}

TEST_F(SaberFixture, BackTakesTheShellsHomePathWhenItsManagerIsUp) {
  h.engine().register_scene("MainMenu", [](engine::Engine& e) { e.create("Menu Stub"); });
  // Built before the toy's scene and still needed after that load, which the assertion below
  // confirms.
  shell::build_gamemanager(h.engine());
  load();
  ASSERT_NE(shell::Gamemanager::instance, nullptr);
  uim->OnBackPressed();
  // The loading screen shows at once, while the scene itself changes later, within the 3 s
  // allowed.
  EXPECT_TRUE(shell::Gamemanager::instance->loading_shown());
  ASSERT_TRUE(h.run_until([&] { return h.engine().active_scene_name() == "MainMenu"; }, 3));
  // The static instance must be cleared when the toy's scene goes, or it would point at a
  // destroyed manager.
  EXPECT_EQ(LightSaberGameManager::instance, nullptr);
}

}  // namespace
}  // namespace toys::test
