#pragma once
// The protector peeling scene on the virtual clock, as the game builds it: a
// box arrives and opens; a finger pulls its film's corner across the screen.
// Runs at 60 frames a second on the 1080 x 1920 reference screen (an overlay
// canvas' units are screen pixels there).
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/prefs/prefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/prefs/temp_dir.h"
#include "toys/book/protector_peeling.h"
#include "toys/book/protector_peeling_art.h"
#include "toys/book/protector_peeling_looks.h"
#include "toys/book/protector_peeling_scene.h"

namespace toys::test {

using engine::Vec2;
using PrefsDir = engine::test::TempDir;

class PeelFixture : public ::testing::Test {
 protected:
  // The first box is there at 0.25 s and open by 1.55 s.
  static constexpr double kBoxOpen = 1.7;

  PeelFixture() : h(60) {
    engine::Log::set_echo(false);
    h.engine().service<engine::Prefs>().open(prefs_dir_.path());
  }

  void load() {
    h.load(std::string(kProtectorPeelingScene), build_protector_peeling);
    h.run_frames(1);
    controller = PeelTheProtector::instance.get();
    ASSERT_NE(controller, nullptr);
  }
  // Loads the scene and waits until the first box stands open.
  void load_open() {
    ASSERT_NO_FATAL_FAILURE(load());
    h.run_seconds(kBoxOpen);
    ASSERT_NE(box(), nullptr);
  }

  [[nodiscard]] engine::Object* box() { return controller->obj.get(); }
  [[nodiscard]] kit::Book1* film() {
    engine::Object* b = box();
    Box* behaviour = b ? b->get_component<Box>() : nullptr;
    return behaviour ? behaviour->film.get() : nullptr;
  }
  [[nodiscard]] engine::Animator* animator() { return box()->get_component<engine::Animator>(); }

  void set_switch(const char* key, int value) { h.engine().service<engine::Prefs>().game().set_int(key, value); }

  // Screen points of the current film: its pulled corner and a point across the screen to the far side.
  [[nodiscard]] Vec2 film_point(Vec2 panel_point) {
    const engine::RectTransform& panel = *film()->BookPanel;
    return Vec2(panel.transform().transform_point(engine::Vec3(panel_point, 0)));
  }
  [[nodiscard]] Vec2 corner() { return film_point(Vec2(film()->ebr) + Vec2(-30, 30)); }
  [[nodiscard]] Vec2 far_side() { return film_point(Vec2(film()->ebl) + Vec2(40, 60)); }
  [[nodiscard]] Vec2 near_side() { return film_point(Vec2(film()->ebr) + Vec2(-60, 90)); }

  // A finger down on the corner, drawn to `to` over a third of a second and held there a moment.
  void pull_to(Vec2 to, int finger = 0) {
    const Vec2 from = corner();
    h.touch_down(finger, from);
    h.run_frames(1);
    for (int i = 1; i <= 20; ++i) {
      h.touch_move(finger, from + (to - from) * (float(i) / 20));
      h.run_frames(1);
    }
    h.run_seconds(0.3);
  }
  void lift(Vec2 at, int finger = 0) {
    h.touch_up(finger, at);
    h.run_frames(1);
  }
  // Peels the current film all the way and lets go.
  void peel() {
    pull_to(far_side());
    lift(far_side());
  }
  // Runs until a new box stands open (false when none came within `seconds`).
  bool next_box_open(double seconds = 5) {
    engine::Object* old = box();
    return h.run_until([&] { return box() != old && box() && animator()->is_in_state("Opened"); }, seconds);
  }

  PrefsDir prefs_dir_;  // made before the harness, removed after it
  engine::Harness h;
  PeelTheProtector* controller = nullptr;
};

}  // namespace toys::test
