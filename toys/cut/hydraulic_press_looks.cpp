/*
 * Shows the press button's state and builds the press's particle effects. add_press_button_look
 * ties a component to the button's picture, which from then on reads the mover and the trigger
 * every frame and sets sprite and tint to match. build_press_bursts makes the sparks, metal chips
 * and air puffs as inactive objects; activating one plays its burst, and it switches itself off
 * when its particles are gone. The three share burst_system for the one-shot set-up and differ in
 * motion, shape and picture.
 */
#include "toys/cut/hydraulic_press_looks.h"

#include <utility>

#include "art/palette.h"
#include "engine/render/particle_system.h"
#include "toys/cut/hydraulic_press_art.h"

namespace toys {

// Polls the state instead of being told of changes, so nothing else has to keep the picture in
// step. The sprite follows shouldMove, and the grey tint tells that the trigger is not answering.
// A missing mover counts as not pushed, a missing trigger as not answering.
void PressButtonLook::late_update() {
  engine::UiImage* img = face.get();
  if (!img) return;
  const bool pushed = mover && mover->shouldMove;
  img->sprite = pushed ? down : up;
  const bool answering = trigger && trigger->enabled();
  img->color = answering ? engine::Color(1) : engine::Color(0.82f, 0.82f, 0.86f, 1);
}

PressButtonLook* add_press_button_look(engine::UiImage& face, engine::EventTrigger& trigger, HydrolicPressMover& mover,
                                       engine::SpritePtr up, engine::SpritePtr down) {
  auto* look = face.object().add_component<PressButtonLook>();
  look->mover = &mover;
  look->face = &face;
  look->trigger = &trigger;
  look->up = std::move(up);
  look->down = std::move(down);
  return look;
}

namespace {

using engine::Color;
using engine::Object;

// A one-shot burst of `count` particles in world space, played when its object
// is activated; once its last particle dies the object goes inactive again.
engine::ParticleSystem* burst_system(Object* o, int count) {
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->looping = false;
  ps->stop_action = engine::ParticleStopAction::disable;
  ps->duration = 0.4f;
  ps->play_on_awake = true;
  // No steady emission: the whole count comes from the single burst at time 0.
  ps->rate_over_time = 0;
  ps->bursts.push_back({0, engine::MinMaxFloat(float(count)), 1, 0.01f, 1});
  ps->simulation_space = engine::SimulationSpace::world;
  return ps;
}

// Cartoon sparks: stars turned any way, flung from a small ball, shrinking as they fly.
void spark_look(engine::ParticleSystem* ps, float radius) {
  // A four-pointed star looks the same after a quarter turn, so 0 to 90 degrees already covers
  // every way it can lie.
  ps->start_rotation = {0, 90};
  ps->shape.type = engine::ParticleShape::sphere;
  ps->shape.radius = radius;
  ps->size_over_lifetime_enabled = true;
  ps->size_over_lifetime = engine::Curve::linear(1, 0.1f);
  ps->texture = press_art::spark_texture();
}

Object* build_sparks(engine::Engine& e) {
  Object* o = e.create("Spark Particles");
  auto* ps = burst_system(o, 22);
  ps->start_lifetime = {0.3f, 0.6f};
  ps->start_speed = {2.0f, 4.5f};
  ps->start_size = {0.2f, 0.36f};
  ps->gravity_modifier = 0.9f;
  ps->drag = 1.5f;
  spark_look(ps, 0.08f);
  // Set after spark_look, which fills in the shape's type and radius but leaves its position
  // alone.
  ps->shape.position = {0, 0.12f, -0.45f};  // at the front of the part, where the player sees it
  o->set_active(false);
  return o;
}

Object* build_metal_burst(engine::Engine& e) {
  Object* o = e.create("Metal Particles");
  auto* ps = burst_system(o, 46);
  ps->start_lifetime = {0.6f, 1.1f};
  ps->start_speed = {2.0f, 5.0f};
  ps->start_size = {0.07f, 0.16f};
  ps->start_color = engine::MinMaxColor(art::ink::silver, art::tone(art::Candy::orange).highlight);
  ps->gravity_modifier = 1.3f;
  ps->angular_velocity = {-360, 360};
  ps->shape.type = engine::ParticleShape::hemisphere;
  ps->shape.rotation = {-90, 0, 0};
  ps->shape.radius = 0.3f;
  ps->color_over_lifetime_enabled = true;
  // White throughout with only the alpha falling, so each chip fades out in the silver or orange
  // tint it started with.
  ps->color_over_lifetime = engine::Gradient::between(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
  ps->texture = press_art::chip_texture();
  // A flash of sparks with the chips.
  Object* flash = e.create("Metal Flash", &o->transform());
  auto* fs = burst_system(flash, 24);
  fs->start_lifetime = {0.25f, 0.5f};
  fs->start_speed = {3, 6.0f};
  fs->start_size = {0.12f, 0.22f};
  fs->gravity_modifier = 0.6f;
  spark_look(fs, 0.2f);
  o->set_active(false);
  return o;
}

Object* build_air_burst(engine::Engine& e) {
  Object* o = e.create("Air Particles");
  auto* ps = burst_system(o, 28);
  ps->start_lifetime = {0.45f, 0.85f};
  ps->start_speed = {2.4f, 4.4f};
  ps->start_size = {0.2f, 0.4f};
  ps->texture = press_art::puff_texture();
  ps->drag = 2.5f;
  ps->shape.type = engine::ParticleShape::circle;
  ps->shape.rotation = {90, 0, 0};  // the disc lies on the bed: the air rushes out sideways
  ps->shape.radius = 0.5f;
  ps->size_over_lifetime_enabled = true;
  ps->size_over_lifetime = engine::Curve::linear(0.6f, 1.6f);
  ps->color_over_lifetime_enabled = true;
  ps->color_over_lifetime = engine::Gradient::between(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
  // Replaces the straight fade: a puff keeps 0.9 of its opacity until 60 percent of its life and
  // then clears quickly. Meanwhile it grows from 0.6 to 1.6 times its start size, so one of 0.4
  // ends at 0.64.
  ps->color_over_lifetime.alpha_keys = {{0, 1}, {0.6f, 0.9f}, {1, 0}};
  o->set_active(false);
  return o;
}

}  // namespace

PressBursts build_press_bursts(engine::Engine& e) {
  PressBursts b;
  b.sparks = build_sparks(e);
  b.metal = build_metal_burst(e);
  b.air = build_air_burst(e);
  return b;
}

}  // namespace toys
