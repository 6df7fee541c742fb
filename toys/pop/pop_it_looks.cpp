/*
 * Gives pop-it boards their motion by watching state, so the controller makes no calls here. One
 * component rescales a board on later enables; the other compares the controller's pop list with
 * its own count, seen_, and emits flecks for the entries added since the last frame. The builder
 * makes one particle system, which is moved from bubble to bubble.
 */
#include "toys/pop/pop_it_looks.h"

#include "art/palette.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/tween/tweens.h"

namespace toys {

void BoardPopIn::on_enable() {
  // The first enable only sets the flag, so a board keeps its scale the first time it comes on.
  if (!shown_before_) {
    shown_before_ = true;
    return;
  }
  transform().set_local_scale(engine::Vec3(0.88f));
  engine().service<engine::Tweens>().scale(&object(), 1.0f, 0.35f).set_ease(engine::Ease::OutBack);
}

void PopFeedback::late_update() {
  PopController* c = controller.get();
  if (!c) return;
  if (c->pop.size() < seen_) seen_ = 0;  // the board was reset
  for (; seen_ < c->pop.size(); ++seen_) {
    const Pop* bubble = c->pop[seen_].get();
    engine::ParticleSystem* ps = flecks.get();
    // seen_ still advances here, so a pop with no bubble or particle system is skipped for good,
    // not retried.
    if (!bubble || !ps) continue;
    ps->transform().set_position(bubble->transform().position() + engine::Vec3(0, 0.12f, 0));
    if (const engine::SkinnedMeshRenderer* r = bubble->s_rend.get(); r && r->shared_material()) {
      const engine::Color tint = r->shared_material()->color;
      ps->start_color = engine::MinMaxColor(art::lighten(tint, 0.15f), art::lighten(tint, 0.6f));
    }
    ps->emit(12);
  }
}

PopFeedback* add_press_flecks(engine::Engine& e, engine::Object& host, PopController& controller) {
  engine::Object* o = e.create("Press Flecks");
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->looping = false;
  ps->play_on_awake = false;
  ps->rate_over_time = 0;
  // World space leaves flecks in flight where they are when the shared system moves to the next
  // bubble.
  ps->simulation_space = engine::SimulationSpace::world;
  ps->start_lifetime = {0.25f, 0.5f};
  ps->start_speed = {0.9f, 1.8f};
  ps->start_size = {0.08f, 0.16f};
  ps->gravity_modifier = 0.35f;
  ps->drag = 2.5f;
  ps->shape.type = engine::ParticleShape::hemisphere;
  ps->shape.rotation = {-90, 0, 0};  // the half toward the camera and the sky
  ps->shape.radius = 0.22f;
  ps->size_over_lifetime_enabled = true;
  ps->size_over_lifetime = engine::Curve::linear(1, 0.2f);
  ps->color_over_lifetime_enabled = true;
  ps->color_over_lifetime = engine::Gradient::between(engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 0));

  auto* feedback = host.add_component<PopFeedback>();
  feedback->controller = &controller;
  feedback->flecks = ps;
  return feedback;
}

}  // namespace toys
