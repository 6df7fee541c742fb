/*
 * Turns changes in the toy controller's state into particle bursts and a shake. No press is
 * reported here: once a frame PopToyFeedback compares the selected toy's bubbles and the
 * wrong-press count with what it saw the frame before, and reacts to the difference. Two builders
 * set up the particle systems, one for the flecks together with the component that drives them,
 * one for the confetti.
 */
#include "toys/pop/pop_it_toys_looks.h"

#include "art/palette.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/tween/tweens.h"

namespace toys {

void PopToyFeedback::late_update() {
  PopItToyGameController* c = controller.get();
  if (!c) return;
  const int index = c->selectedIndex;
  const PopItToy* toy =
      index >= 0 && index < int(c->_popItToys.size()) ? c->_popItToys[size_t(index)].get() : nullptr;
  if (toy != watched_) {
    watched_ = toy;
    // Starting from true mutes bubbles already in when the selection changes; the loop below then
    // stores their real state, so puffs can begin with the next frame.
    pressed_.assign(toy ? toy->rend.size() : 0, true);
  }
  for (size_t i = 0; toy && i < toy->rend.size(); ++i) {
    EachPopItToy* b = toy->rend[i].get();
    const bool now = b && b->isBlend;
    if (now && !pressed_[i])
      if (engine::ParticleSystem* ps = flecks.get()) {
        ps->transform().set_position(b->transform().position() + engine::Vec3(0, 0.1f, 0));
        if (const engine::SkinnedMeshRenderer* r = b->s_rend.get(); r && r->shared_material()) {
          const engine::Color tint = r->shared_material()->color;
          ps->start_color = engine::MinMaxColor(art::lighten(tint, 0.15f), art::lighten(tint, 0.6f));
        }
        ps->emit(12);
      }
    pressed_[i] = now;
  }
  // Several wrong presses within one frame give a single shudder. The count is taken over even
  // with no toy selected, so an old shudder is not replayed later.
  if (c->wrong_presses() != wrong_seen_) {
    wrong_seen_ = c->wrong_presses();
    if (toy)
      engine().service<engine::Tweens>().shake_position(&toy->object(), 0.25f, engine::Vec3(0.12f, 0, 0), 14);
  }
}

PopToyFeedback* add_pop_toy_feedback(engine::Engine& e, engine::Object& host, PopItToyGameController& controller) {
  engine::Object* o = e.create("Press Flecks");
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->looping = false;
  ps->play_on_awake = false;
  // With no rate of its own, the system throws flecks through emit() in late_update.
  ps->rate_over_time = 0;
  // World space leaves flecks in flight where they are when the system moves to the next bubble.
  ps->simulation_space = engine::SimulationSpace::world;
  ps->start_lifetime = {0.25f, 0.5f};
  ps->start_speed = {0.9f, 1.8f};
  ps->start_size = {0.07f, 0.14f};
  ps->gravity_modifier = 0.35f;
  ps->drag = 2.5f;
  ps->shape.type = engine::ParticleShape::hemisphere;
  ps->shape.rotation = {-90, 0, 0};
  ps->shape.radius = 0.2f;
  ps->size_over_lifetime_enabled = true;
  ps->size_over_lifetime = engine::Curve::linear(1, 0.2f);
  ps->color_over_lifetime_enabled = true;
  ps->color_over_lifetime = engine::Gradient::between(engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 0));
  auto* feedback = host.add_component<PopToyFeedback>();
  feedback->controller = &controller;
  feedback->flecks = ps;
  return feedback;
}

engine::ParticleSystem* add_confetti(engine::Engine& e, engine::Vec3 at) {
  engine::Object* o = e.create("Confetti");
  o->transform().set_position(at);
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->looping = false;
  ps->play_on_awake = false;
  ps->duration = 0.2f;
  // 400 a second for 0.2 seconds makes about 80 flakes per play.
  ps->rate_over_time = 400;
  ps->simulation_space = engine::SimulationSpace::world;
  ps->start_lifetime = {0.9f, 1.6f};
  ps->start_speed = {3.5f, 6.5f};
  ps->start_size = {0.1f, 0.2f};
  ps->start_color = engine::MinMaxColor(art::tone(art::Candy::pink).base, art::tone(art::Candy::blue).base);
  ps->gravity_modifier = 0.9f;
  ps->drag = 1.2f;
  ps->shape.type = engine::ParticleShape::hemisphere;
  ps->shape.rotation = {-90, 0, 0};
  ps->shape.radius = 0.6f;
  ps->color_over_lifetime_enabled = true;
  ps->color_over_lifetime = engine::Gradient::between(engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 0));
  return ps;
}

}  // namespace toys
