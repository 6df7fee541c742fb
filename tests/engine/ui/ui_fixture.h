#pragma once
// A headless engine with a 1080x1920 screen, an overlay canvas at scale 1
// (canvas units are screen pixels) and helpers to place UI objects and to
// touch the screen.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace engine::test {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    Log::set_echo(false);
    screen().width = 1080;
    screen().height = 1920;
    canvas = make_canvas("Canvas", 0);
  }

  Screen& screen() { return e.service<Screen>(); }
  Input& input() { return e.service<Input>(); }
  UiSystem& ui() { return e.service<UiSystem>(); }
  EventSystem& events() { return e.service<EventSystem>(); }

  Canvas* make_canvas(const std::string& name, int sorting_order) {
    Object* o = e.create(name);
    auto* c = o->add_component<Canvas>();
    c->sorting_order = sorting_order;
    ui().update_layout();
    return c;
  }

  // A child whose rect covers r (canvas units, from the parent rect's bottom-left corner).
  static void place(Object* o, Rect r) {
    RectTransform& rt = RectTransform::of(*o);
    rt.set_pivot(Vec2(0.0f));
    rt.set_anchors(Vec2(0.0f), Vec2(0.0f));
    rt.set_size_delta({r.width, r.height});
    rt.set_anchored_position({r.x, r.y});
  }
  template <class G = UiImage>
  G* make_graphic(const std::string& name, Rect r, Object* parent = nullptr) {
    Object* o = e.create(name, parent ? &parent->transform() : &canvas->transform());
    place(o, r);
    return o->add_component<G>();
  }
  Button* make_button(const std::string& name, Rect r, int* clicks, Object* parent = nullptr) {
    UiImage* img = make_graphic(name, r, parent);
    auto* b = img->object().add_component<Button>();
    if (clicks) b->on_click.add_listener([clicks] { ++*clicks; });
    return b;
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) e.step(1.0f / 60.0f);
  }
  void down(Vec2 p, int finger = 0) {
    input().press(finger, p);
    step();
  }
  void move(Vec2 p, int finger = 0) {
    input().move(finger, p);
    step();
  }
  void up(Vec2 p, int finger = 0) {
    input().release(finger, p);
    step();
  }
  void tap(Vec2 p, int finger = 0) {
    down(p, finger);
    up(p, finger);
    step();  // the ended touch leaves on the next sample
  }
  // A drag in even steps, one per frame.
  void drag(Vec2 from, Vec2 to, int steps, int finger = 0, bool release = true) {
    down(from, finger);
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (float(i) / float(steps)), finger);
    if (release) up(to, finger);
  }

  Engine e;
  Canvas* canvas = nullptr;
};

}  // namespace engine::test
