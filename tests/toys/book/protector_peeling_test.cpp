// The protector peeling as the game builds it, on the virtual clock: a peel
// packs its box exactly once and the next box of the cycle comes with a fresh
// film; a film that falls back leaves its box; the lid and the ad panel keep
// the film from the finger; the peel's sounds and pulse follow the switches,
// the looping crackle included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_caller.h"
#include "engine/haptics/haptics.h"
#include "engine/ui/ui_image.h"
#include "peel_fixture.h"

namespace toys::test {
namespace {

int live_boxes(engine::Engine& e) {
  int n = 0;
  for (Box* b : e.find_objects_of_type<Box>())
    if (!b->object().pending_destroy()) ++n;
  return n;
}

TEST_F(PeelFixture, APeelPacksItsBoxOnceAndTheNextBoxBringsAFreshFilm) {
  ASSERT_NO_FATAL_FAILURE(load_open());
  engine::Object* first = box();
  EXPECT_EQ(first->name(), "Box phone");
  EXPECT_EQ(h.audio().play_count(peel_art::clips().open->name()), 1u);

  // A second finger on the tab while the first holds the corner takes nothing.
  pull_to(far_side());
  ASSERT_TRUE(film()->pageDragging);
  h.touch_down(1, corner());
  h.run_frames(2);
  h.touch_up(1, corner());
  lift(far_side());
  ASSERT_TRUE(h.run_until([&] { return animator()->is_in_state("Back"); }, 2)) << "the box packs once the film is off";
  EXPECT_EQ(film()->currentPage, 2);
  EXPECT_FALSE(film()->interactable) << "a peeled film turns no more";
  EXPECT_TRUE(controller->packing());

  // Asking again, or the film telling again, packs nothing more.
  film()->OnFlip.invoke();
  controller->BackPackOfBox();
  first->get_component<Box>()->FilmPeeled();
  ASSERT_TRUE(next_box_open());
  EXPECT_EQ(controller->count, 1) << "one box further, not two";
  EXPECT_EQ(live_boxes(h.engine()), 1);
  EXPECT_EQ(box()->name(), "Box tablet");
  EXPECT_EQ(h.audio().play_count(peel_art::clips().close->name()), 1u);

  // The new box's film is whole and turns from its first page.
  kit::Book1* fresh = film();
  EXPECT_EQ(fresh->currentPage, 0);
  EXPECT_TRUE(fresh->interactable);
  EXPECT_EQ(fresh->RightNext->sprite, fresh->bookPages[0]) << "the film's face lies on the screen";
  EXPECT_TRUE(fresh->indicator->active_in_hierarchy());
  EXPECT_FALSE(controller->packing());
  controller->BackPackOfBox();  // a late request packs no box still under its film
  h.run_seconds(0.5);
  EXPECT_TRUE(animator()->is_in_state("Opened"));
  peel();
  ASSERT_TRUE(next_box_open());
  EXPECT_EQ(controller->count, 2);
  EXPECT_EQ(box()->name(), "Box console");
}

TEST_F(PeelFixture, TheBoxesComeRoundInTheirOrder) {
  struct Case {
    size_t templates;
    std::vector<int> counts;  // after each peel
  };
  for (const Case& c : {Case{3, {1, 2, 0, 1}}, Case{1, {0, 0}}}) {
    SCOPED_TRACE(c.templates);
    ASSERT_NO_FATAL_FAILURE(load());
    controller->Box.resize(c.templates);  // before the first box comes
    h.run_seconds(kBoxOpen);
    for (int expected : c.counts) {
      peel();
      ASSERT_TRUE(next_box_open());
      EXPECT_EQ(controller->count, expected);
      EXPECT_EQ(box()->name(), "Box " + peel_art::designs()[size_t(expected)].name);
      EXPECT_EQ(live_boxes(h.engine()), 1);
    }
  }
}

TEST_F(PeelFixture, AFilmLetGoNearItsCornerFallsBackAndTheBoxStays) {
  ASSERT_NO_FATAL_FAILURE(load_open());
  engine::Object* first = box();
  pull_to(near_side());
  lift(near_side());
  h.run_seconds(2.5);
  EXPECT_EQ(film()->currentPage, 0);
  EXPECT_FALSE(film()->busy());
  EXPECT_FALSE(controller->packing());
  EXPECT_EQ(box(), first);
  EXPECT_TRUE(animator()->is_in_state("Opened"));
  EXPECT_EQ(h.audio().play_count(peel_art::clips().peel->name()), 0u);
  // And it still peels.
  peel();
  EXPECT_TRUE(next_box_open());
}

TEST_F(PeelFixture, TheLidAndTheAdPanelKeepTheFilmFromTheFinger) {
  auto* caller = [&] {
    engine::Object* o = h.engine().create("Facades");
    h.engine().keep_across_loads(o);
    return o->add_component<ads::AdCaller>();
  }();
  ASSERT_NO_FATAL_FAILURE(load());
  h.run_seconds(0.8);  // the box is in, its lid still on
  const Vec2 at = corner();
  h.touch_down(0, at);
  h.run_frames(2);
  EXPECT_FALSE(film()->pageDragging) << "the lid takes the press";
  h.touch_up(0, at);
  h.run_seconds(kBoxOpen);

  caller->isAdPanelOPen = true;
  pull_to(far_side());
  EXPECT_FALSE(film()->pageDragging);
  lift(far_side());

  caller->isAdPanelOPen = false;
  pull_to(far_side());
  ASSERT_TRUE(film()->pageDragging);
  caller->isAdPanelOPen = true;  // comes up mid-peel: the corner is let go
  h.run_frames(2);
  EXPECT_FALSE(film()->pageDragging);
  EXPECT_FALSE(film()->followsPointer());
  lift(far_side());
  caller->isAdPanelOPen = false;
}

TEST_F(PeelFixture, PeelSoundsAndPulseFollowTheSwitches) {
  struct Case {
    int sound, vibration;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}}) {
    SCOPED_TRACE(c.sound);
    set_switch("Sound", c.sound);
    set_switch("Vibration", c.vibration);
    ASSERT_NO_FATAL_FAILURE(load_open());
    h.audio().clear_events();
    const size_t pulses = h.haptics().count(engine::HapticKind::vibrate);
    const engine::AudioSource* loop = film()->audiosouyrce.get();
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->is_playing() && loop->loop());
    EXPECT_EQ(loop->volume(), 0.0f) << "no crackle before a corner is held";

    pull_to(far_side());
    if (c.sound == 0)
      EXPECT_GT(loop->volume(), 0.3f) << "the crackle swells while the corner is held";
    else
      EXPECT_EQ(loop->volume(), 0.0f) << "and is silent while Sound is off";
    set_switch("Sound", 1);  // turned off mid-peel
    h.run_frames(1);
    EXPECT_EQ(loop->volume(), 0.0f);
    set_switch("Sound", c.sound);
    lift(far_side());
    ASSERT_TRUE(next_box_open());

    const size_t heard = c.sound == 0 ? 1 : 0;
    EXPECT_EQ(h.audio().play_count(peel_art::clips().peel->name()), heard);
    EXPECT_EQ(h.audio().play_count(peel_art::clips().close->name()), heard);
    EXPECT_EQ(h.audio().play_count(peel_art::clips().open->name()), heard);
    EXPECT_EQ(h.haptics().count(engine::HapticKind::vibrate) - pulses, c.vibration == 0 ? 1u : 0u);
  }
}

TEST_F(PeelFixture, APeeledFilmFliesOffAndNeverShowsItsFaceAgain) {
  ASSERT_NO_FATAL_FAILURE(load_open());
  kit::Book1* f = film();
  auto* flight = box()->get_component<FilmFlight>();
  ASSERT_NE(flight, nullptr);
  peel();
  ASSERT_TRUE(h.run_until([&] { return f->currentPage == 2; }, 1));
  EXPECT_TRUE(flight->flown());
  EXPECT_FALSE(f->Left->object().active_self()) << "the face the book leaves on the screen's place is hidden";
  EXPECT_TRUE(flight->flyingFilm->object().active_self());
  h.run_seconds(0.8);
  EXPECT_FALSE(flight->flyingFilm->object().active_self()) << "the film has flown";
  EXPECT_FALSE(f->Left->object().active_self());
  EXPECT_EQ(f->RightNext->sprite, f->background) << "the bare screen";
}

}  // namespace
}  // namespace toys::test
