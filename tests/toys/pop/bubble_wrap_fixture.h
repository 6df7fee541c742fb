#pragma once
// A bare bubble sheet on the virtual clock: an orthographic camera, a
// background, n bubbles in rows of four under a sheet (each a sprite with a
// circle collider tagged "Pop"), a collider that is not a bubble, a counter,
// an audio source with silent named clips, and the controller with three
// whole looks and one popped look. Runs at 100 frames a second.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/physics2d/physics2d.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "toys/pop/bubble_wrap.h"
#include "tests/engine/prefs/temp_dir.h"

namespace toys::test {

using PrefsDir = engine::test::TempDir;  // a fresh preference folder, removed afterwards

using engine::Object;
using engine::Vec2;
using engine::Vec3;

class WrapFixture : public ::testing::Test {
 protected:
  static constexpr float kOrthoSize = 5;

  WrapFixture() : h(100) {
    engine::Log::set_echo(false);
    engine::Random::seed(5);
    h.engine().service<engine::Prefs>().open(prefs_dir_.path());
  }

  // Builds a sheet of n bubbles and runs the first frame (the controller starts).
  void build(int n) {
    bubbles_ = n;
    h.load("wrap", [this](engine::Engine& e) { build_scene(e); });
    h.run_frames(1);
    wrap = h.find_component<BubbleWrapPopController>("Controller");
    ASSERT_NE(wrap, nullptr);
  }

  void set_switch(const char* key, int value) { h.engine().service<engine::Prefs>().game().set_int(key, value); }

  [[nodiscard]] engine::Camera& camera() { return *h.find_component<engine::Camera>("Main Camera"); }
  [[nodiscard]] engine::SpriteRenderer& bubble(int i) {
    return *h.find("Sheet")->transform().child(size_t(i))->object().get_component<engine::SpriteRenderer>();
  }
  [[nodiscard]] Vec2 screen_of(Vec3 world) { return Vec2(camera().world_to_screen(world)); }
  [[nodiscard]] Vec2 at_bubble(int i, Vec2 nudge = Vec2(0)) {
    return screen_of(bubble(i).transform().position() + Vec3(nudge, 0));
  }
  [[nodiscard]] Vec2 at_post() { return screen_of(h.find("Post")->transform().position()); }
  [[nodiscard]] Vec2 at_nothing() { return screen_of({0, -2.5f, 0}); }

  [[nodiscard]] bool popped(int i) { return wrap->IsPopped(bubble(i)); }
  [[nodiscard]] int popped_count() {
    int n = 0;
    for (int i = 0; i < bubbles_; ++i) n += popped(i) ? 1 : 0;
    return n;
  }
  [[nodiscard]] std::string counter() { return wrap->popcounttxt->text; }
  [[nodiscard]] size_t pulses() { return h.haptics().count(engine::HapticKind::vibrate); }
  [[nodiscard]] size_t pops_heard() { return h.audio().play_count("pop"); }
  [[nodiscard]] size_t chimes_heard() { return h.audio().play_count("success"); }
  [[nodiscard]] double now() { return h.engine().time().time(); }

  // Taps bubble i and runs the two frames of the tap.
  void tap_bubble(int i) {
    h.tap(at_bubble(i));
    h.run_frames(2);
  }
  // Pops every bubble of the sheet by taps, in order.
  void tap_all() {
    for (int i = 0; i < bubbles_; ++i) tap_bubble(i);
  }
  // Runs frames until game time reaches t (within half a frame).
  void run_to(double t) {
    while (now() < t - 0.5 / h.fps()) h.run_frames(1);
  }

  PrefsDir prefs_dir_;  // made before the harness, removed after it
  engine::Harness h;
  BubbleWrapPopController* wrap = nullptr;
  std::vector<engine::SpritePtr> looks;
  engine::SpritePtr flat;

 private:
  static engine::SpritePtr blank(const std::string& name) {
    auto s = std::make_shared<engine::Sprite>();
    s->texture = engine::Texture::make(engine::Image(8, 8, engine::Color(1)), name);
    s->name = name;
    return s;
  }

  void build_scene(engine::Engine& e) {
    e.service<engine::Physics2D>();
    Object* cam = e.create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform().set_position({0, 0, -10});
    auto* c = cam->add_component<engine::Camera>();
    c->orthographic = true;
    c->orthographic_size = kOrthoSize;

    Object* bg = e.create("bg");
    bg->add_component<engine::SpriteRenderer>(blank("bg"));

    looks = {blank("whole 0"), blank("whole 1"), blank("whole 2")};
    flat = blank("popped");
    Object* sheet = e.create("Sheet");
    for (int i = 0; i < bubbles_; ++i) {
      Object* b = e.create("B" + std::to_string(i), &sheet->transform());
      b->transform().set_local_position({-1.8f + 1.2f * float(i % 4), 3.5f - 1.2f * float(i / 4), 0});
      b->set_tag(kPopTag);
      b->add_component<engine::SpriteRenderer>(blank("unset"));
      b->add_component<engine::CircleCollider2D>()->set_radius(0.5f);
    }
    Object* post = e.create("Post");
    post->transform().set_position({0, -4, 0});
    post->add_component<engine::CircleCollider2D>()->set_radius(0.5f);

    Object* canvas = e.create("Canvas");
    canvas->add_component<engine::Canvas>();
    Object* label = e.create("Counter", &canvas->transform());
    auto* text = label->add_component<engine::Text>("00");

    Object* audio = e.create("Audio");
    auto* source = audio->add_component<engine::AudioSource>();
    source->set_play_on_awake(false);

    Object* air = e.create("Air");
    auto* ps = air->add_component<engine::ParticleSystem>();
    ps->play_on_awake = false;
    ps->looping = false;
    ps->rate_over_time = 0;
    ps->simulation_space = engine::SimulationSpace::world;

    auto* w = e.create("Controller")->add_component<BubbleWrapPopController>();
    w->bg_sp = bg;
    w->popPanrent = &sheet->transform();
    w->popcounttxt = text;
    w->unpopped_sp = looks;
    w->popped_sp = flat;
    w->popclip = engine::AudioClip::silent("pop", 0.05);
    w->success_Clip = engine::AudioClip::silent("success", 0.5);
    w->audiosource = source;
    w->airParticles = ps;
  }

  int bubbles_ = 0;
};

}  // namespace toys::test
