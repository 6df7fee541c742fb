#pragma once
// A bare press on the virtual clock: a kinematic head with a trigger face over
// a bed, a stopper tagged as the bed's bottom, a sound manager with silent
// named clips, and a cycle of simple objects: squeezable ("Squeezy", with or
// without a tween of its own) and breakable stacks of n parts. One frame is
// one physics step (50 frames a second).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics3d/physics3d.h"
#include "engine/prefs/prefs.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/testing/harness.h"
#include "engine/tween/tween_player.h"
#include "engine/ui/event_trigger.h"
#include "shell/sounds_manager.h"
#include "toys/cut/hydraulic_press.h"
#include "tests/engine/prefs/temp_dir.h"

namespace toys::test {

using PrefsDir = engine::test::TempDir;  // a fresh preference folder, removed afterwards

using engine::Object;
using engine::Vec3;

// What one object of the cycle is.
struct Piece {
  enum Kind { squeezy, squeezy_without_tween, stack } kind = squeezy;
  int parts = 3;  // for stacks
};

class PressFixture : public ::testing::Test {
 protected:
  static constexpr float kHeadY = 2.0f;  // head centre at rest; its face is 0.2 lower
  static constexpr float kHalfHeight = 0.2f;

  PressFixture() : h(50) {
    engine::Log::set_echo(false);
    h.engine().service<engine::Prefs>().open(prefs_dir_.path());
  }

  // Builds the press with this cycle and runs the first frame (the mover starts).
  void build(std::vector<Piece> cycle, float blend_speed = 1) {
    cycle_ = std::move(cycle);
    blend_speed_ = blend_speed;
    h.load("press", [this](engine::Engine& e) { build_scene(e); });
    h.run_frames(1);
    mover = h.find_component<HydrolicPressMover>("Head");
    ASSERT_NE(mover, nullptr);
  }

  void set_switch(const char* key, int value) { h.engine().service<engine::Prefs>().game().set_int(key, value); }

  [[nodiscard]] float head_y() { return h.find("Head")->transform().position().y; }
  [[nodiscard]] Object* current() { return mover->CurrentGameObject.get(); }
  [[nodiscard]] engine::SkinnedMeshRenderer* current_renderer() {
    return current() ? current()->get_component<engine::SkinnedMeshRenderer>() : nullptr;
  }
  [[nodiscard]] size_t plays(const std::string& clip) { return h.audio().play_count(clip); }
  [[nodiscard]] size_t one_shots() {
    size_t n = 0;
    for (const auto& ev : h.audio().events()) n += ev.one_shot ? 1 : 0;
    return n;
  }
  [[nodiscard]] bool motor_playing() { return h.find_component<engine::AudioSource>("Motor")->is_playing(); }
  [[nodiscard]] long long physics_steps() { return h.engine().service<engine::Physics3D>().step_count(); }
  [[nodiscard]] engine::Collider& stopper() { return *h.find("Stopper")->get_component<engine::Collider>(); }
  [[nodiscard]] std::vector<engine::Rigidbody*> parts() {
    std::vector<engine::Rigidbody*> out;
    if (Object* o = current())
      for (engine::Transform* c : o->transform().children())
        out.push_back(c->object().get_component<engine::Rigidbody>());
    return out;
  }
  [[nodiscard]] engine::Collider& part_collider(size_t i) {
    return *current()->transform().child(i)->object().get_component<engine::Collider>();
  }

  // Holds the button until the squeeze has begun, then lets go.
  void press_until_squeezing() {
    mover->GiveInput(true);
    ASSERT_TRUE(h.run_until([this] { return mover->blendOne > 0; }, 5));
    mover->GiveInput(false);
  }

  PrefsDir prefs_dir_;  // made before the harness, removed after it
  engine::Harness h;
  HydrolicPressMover* mover = nullptr;

 private:
  void build_scene(engine::Engine& e) {
    e.service<engine::Physics3D>();
    build_sounds(e);

    Object* head = e.create("Head");
    head->transform().set_position({0, kHeadY, 0});
    auto* body = head->add_component<engine::Rigidbody>();
    body->set_is_kinematic(true);
    body->set_use_gravity(false);
    body->set_sleeping_allowed(false);
    head->add_component<engine::BoxCollider>()->set_size({2.0f, 2 * kHalfHeight, 1.0f});
    Object* face = e.create("Face", &head->transform());
    face->transform().set_local_position({0, -kHalfHeight - 0.02f, 0});
    auto* trigger = face->add_component<engine::BoxCollider>();
    trigger->set_size({1.9f, 0.08f, 0.9f});
    trigger->set_is_trigger(true);

    Object* stop = e.create("Stopper");
    stop->set_tag(kBottomTag);
    stop->transform().set_position({0.85f, 0.05f, 0});
    stop->add_component<engine::BoxCollider>()->set_size({0.2f, 0.1f, 0.4f});

    Object* camera = e.create("Camera");
    engine::TweenSettings dip;
    dip.kind = engine::TweenSettings::Kind::local_move;
    dip.end = {0, -0.1f, 0};
    dip.duration = 0.1f;
    dip.autoplay = false;
    auto* cam_tween = camera->add_component<engine::TweenPlayer>(dip);
    auto* button = e.create("Button")->add_component<engine::EventTrigger>();

    auto* m = head->add_component<HydrolicPressMover>();
    m->blendSpeed = blend_speed_;
    m->CamTween = cam_tween;
    m->eventTrigger = button;
    for (const char* name : {"Sparks", "Metal", "Air"}) {
      Object* fx = e.create(name);
      fx->set_active(false);
      (std::string(name) == "Sparks"  ? m->sparkParticles
       : std::string(name) == "Metal" ? m->MetalParticles
                                      : m->AirParticles) = fx;
    }
    for (const Piece& p : cycle_)
      m->Object.emplace_back(p.kind == Piece::stack ? stack(e, p.parts) : squeezy(e, p.kind == Piece::squeezy));
  }

  void build_sounds(engine::Engine& e) {
    Object* o = e.create("Sounds");
    auto* player = o->add_component<engine::AudioSource>();
    player->set_play_on_awake(false);
    Object* motor_obj = e.create("Motor", &o->transform());
    auto* motor = motor_obj->add_component<engine::AudioSource>();
    motor->set_clip(engine::AudioClip::silent("motor", 1));
    motor->set_loop(true);
    motor->set_play_on_awake(false);
    auto* sm = o->add_component<shell::SoundsManager>();
    sm->backgroundMusicPlayer = player;
    sm->SFXPlayer = {motor};
    for (int i = 0; i < 6; ++i) sm->SFX.push_back(engine::AudioClip::silent("sfx" + std::to_string(i), 0.2));
  }

  // A ball of radius 0.5 resting on the bed, with one blend shape.
  static Object* squeezy(engine::Engine& e, bool with_tween) {
    Object* t = e.create_template("Squeezy");
    t->transform().set_position({0, 0.5f, 0});
    t->set_tag(kPressableTag);
    auto mesh = std::make_shared<engine::MeshData>();
    mesh->positions = {{0, 0.5f, 0}, {0.5f, 0, 0}, {-0.5f, 0, 0}};
    mesh->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    mesh->triangles = {0, 1, 2};
    mesh->blend_shapes.push_back({"squash", {{0, -0.4f, 0}, {0, 0, 0}, {0, 0, 0}}, {}});
    t->add_component<engine::SkinnedMeshRenderer>(mesh);
    t->add_component<engine::SphereCollider>()->set_radius(0.5f);
    if (with_tween) {
      engine::TweenSettings bulge;
      bulge.kind = engine::TweenSettings::Kind::scale;
      bulge.end = {1.1f, 0.9f, 1.1f};
      bulge.duration = 0.1f;
      bulge.loops = 2;
      bulge.loop_type = engine::LoopType::yoyo;
      bulge.autoplay = false;
      t->add_component<engine::TweenPlayer>(bulge);
    }
    return t;
  }

  // n boxes 0.3 high stacked on the bed, kinematic until hit; the top one
  // carries a "TopPart" lid.
  static Object* stack(engine::Engine& e, int n) {
    Object* t = e.create_template("Stack");
    for (int i = 0; i < n; ++i) {
      Object* part = e.create("Part" + std::to_string(i), &t->transform());
      part->transform().set_local_position({0, 0.15f + 0.3f * float(i), 0});
      part->set_tag(kBreakableTag);
      part->add_component<engine::BoxCollider>()->set_size({0.6f, 0.3f, 0.6f});
      part->add_component<engine::Rigidbody>()->set_is_kinematic(true);
      if (i == n - 1) {
        Object* lid = e.create("Lid", &part->transform());
        lid->transform().set_local_position({0, 0.17f, 0});
        lid->set_tag(kTopPartTag);
        lid->add_component<engine::BoxCollider>()->set_size({0.6f, 0.04f, 0.6f});
      }
    }
    return t;
  }

  std::vector<Piece> cycle_;
  float blend_speed_ = 1;
};

}  // namespace toys::test
