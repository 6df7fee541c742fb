#pragma once
// A small open book on an overlay canvas (canvas units are screen pixels):
// the panel is 800 x 600 at the screen's centre, so its bottom corners are at
// screen (140, 660) and (940, 660) and the spine runs up x = 540. Builds
// either book with plain coloured images in the places the components expect.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"

namespace kit::test {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

struct BookFixture : ::testing::Test {
  engine::Harness h;
  engine::Engine& e = h.engine();
  Object* canvas = nullptr;
  Object* panel = nullptr;
  engine::AudioSource* source = nullptr;
  static constexpr Vec2 kCentre{540, 960};
  static constexpr Vec2 kSize{800, 600};

  BookFixture() {
    engine::Log::set_echo(false);
    canvas = e.create("Canvas");
    canvas->add_component<engine::Canvas>();
    panel = e.create("Book", &canvas->transform());
    engine::RectTransform& r = engine::RectTransform::of(*panel);
    r.set_size_delta(kSize);
    r.set_anchored_position(kCentre - Vec2(540, 960));
    source = e.create("Voice")->add_component<engine::AudioSource>();
    source->set_play_on_awake(false);
  }

  // A screen point from a point of the panel (origin at its centre).
  static Vec2 screen(Vec2 panel_point) { return kCentre + panel_point; }
  static constexpr Vec2 kRightCorner{400, -300}, kLeftCorner{-400, -300};

  // An image under the panel with a rect of `size` pivoting on `pivot`.
  engine::UiImage* image(const std::string& name, Vec2 size, Vec2 pivot = Vec2(0.5f), Object* parent = nullptr) {
    Object* o = e.create(name, &(parent ? parent : panel)->transform());
    engine::RectTransform& r = engine::RectTransform::of(*o);
    r.set_pivot(pivot);
    r.set_size_delta(size);
    return o->add_component<engine::UiImage>();
  }
  engine::UiImage* mask(const std::string& name) {
    engine::UiImage* m = image(name, Vec2(10));
    m->object().add_component<engine::Mask>()->show_mask_graphic = false;
    m->object().set_active(false);
    return m;
  }
  Object* marker(const std::string& name, Vec2 at) {
    Object* o = e.create(name, &panel->transform());
    engine::RectTransform::of(*o).set_anchored_position(at);
    return o;
  }

  void step(int frames = 1) { h.run_frames(frames); }
  // A finger pressed at a panel point, sampled.
  void press(Vec2 panel_point, int finger = 0) {
    h.touch_down(finger, screen(panel_point));
    step();
  }
  // A finger moved to a panel point and held there long enough for the leaf to follow.
  void hold_at(Vec2 panel_point, int finger = 0, double seconds = 1.0) {
    h.touch_move(finger, screen(panel_point));
    h.run_seconds(seconds);
  }
  void lift(Vec2 panel_point, int finger = 0) {
    h.touch_up(finger, screen(panel_point));
    step();
  }
};

}  // namespace kit::test
