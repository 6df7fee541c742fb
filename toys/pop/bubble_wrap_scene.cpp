// The bubble wrap scene: a sheet of clear bubble wrap lying on a soft
// lilac-to-blue backdrop, forty bubbles in offset rows, a pop counter at the
// top, and the air that puffs out of each bubble. The editor-set values of
// the toy live here.
#include "toys/pop/bubble_wrap_scene.h"

#include <algorithm>
#include <cmath>

#include "art/painted_sprites.h"
#include "art/sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui.h"
#include "shell/ui_build.h"
#include "toys/pop/bubble_wrap.h"
#include "toys/pop/bubble_wrap_art.h"
#include "toys/pop/bubble_wrap_layout.h"

namespace toys {

namespace {

using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
namespace layout = bubble_wrap_layout;

// Pictures, in pixels per world unit. The soft ones are painted coarser.
constexpr float kBubblePpu = 100;
constexpr float kFilmPpu = 50;
constexpr float kBackdropPpu = 20;

// Draw order, back to front.
constexpr int kBackdropOrder = -10;
constexpr int kFilmOrder = -5;
constexpr int kBubbleOrder = 0;
constexpr int kAirOrder = 5;

engine::SpritePtr painted(Engine& e, const std::string& key, float ppu, const std::function<art::Image()>& paint) {
  engine::SpritePtr s = e.service<art::PaintedSprites>().get(key, [&] { return art::Painted{paint()}; });
  s->pixels_per_unit = ppu;
  return s;
}

engine::SpriteRenderer* sprite_object(Engine& e, const std::string& name, engine::Transform* parent,
                                      engine::SpritePtr sprite, int order, Vec3 at) {
  Object* o = e.create(name, parent);
  o->transform().set_local_position(at);
  auto* r = o->add_component<engine::SpriteRenderer>(std::move(sprite));
  r->sorting_order = order;
  return r;
}

engine::Camera* build_camera(Engine& e) {
  Object* o = e.create("Main Camera");
  o->set_tag("MainCamera");
  o->transform().set_position({0, 0, -10});
  auto* cam = o->add_component<engine::Camera>();
  cam->orthographic = true;
  // The reference screen is 19.2 units tall; a narrower screen zooms out so the sheet still fits across.
  const float aspect = e.service<engine::Screen>().aspect();
  cam->orthographic_size = std::max(layout::kReferenceHalfHeight, layout::kFitHalfWidth / std::max(aspect, 0.1f));
  cam->clear_color = bubble_art::backdrop_colors().bottom;
  return cam;
}

Object* build_backdrop(Engine& e) {
  constexpr int w = 214, h = 380;  // 10.7 x 19 units
  auto s = painted(e, "bubble_wrap backdrop", kBackdropPpu, [] { return bubble_art::backdrop_image(w, h); });
  return &sprite_object(e, "bg", nullptr, s, kBackdropOrder, {0, 0, 1})->object();
}

void build_film(Engine& e) {
  const Vec2 size = layout::film_size() * kFilmPpu;
  const int pad = 24;
  auto s = painted(e, "bubble_wrap film", kFilmPpu, [size] {
    return bubble_art::film_image(int(size.x), int(size.y), pad, 30);
  });
  sprite_object(e, "Film", nullptr, s, kFilmOrder, Vec3(layout::kSheetCenter, 0.5f));
}

// The sheet: one bubble per child, in rows from the top.
engine::Transform* build_sheet(Engine& e, const std::vector<engine::SpritePtr>& looks) {
  Object* sheet = e.create("popPanrent");
  sheet->transform().set_position(Vec3(layout::kSheetCenter, 0));
  const std::vector<Vec2> spots = layout::bubble_centers();
  for (size_t i = 0; i < spots.size(); ++i) {
    engine::SpriteRenderer* r = sprite_object(e, "Bubble " + std::to_string(i + 1), &sheet->transform(),
                                              looks[i % looks.size()], kBubbleOrder, Vec3(spots[i], 0));
    r->object().set_tag(kPopTag);
    r->object().add_component<engine::CircleCollider2D>()->set_radius(layout::kHitRadius);
  }
  return &sheet->transform();
}

engine::Text* counter_text(Engine& e, const std::string& name, Object* canvas, const std::string& shown) {
  engine::Text* text = shell::ui::text(e, name, canvas, shown, 120, Color(1));
  // Under the overlay's buttons, over the top of the sheet.
  shell::ui::place(&text->object(), Vec2(0.5f, 1), Vec2(0, -layout::kCounterFromTop), Vec2(420, 160));
  text->use_outlined_look();
  text->outline_width = 7;
  return text;
}

engine::Text* build_counter(Engine& e) {
  Object* canvas = shell::ui::canvas(e, "Counter Canvas", 10);
  engine::Text* counter = counter_text(e, "popcounttxt", canvas, "00");
  counter->prepared_glyphs = "0123456789";
  return counter;
}

engine::ParticleSystem* build_air(Engine& e) {
  Object* o = e.create("Air Particles");
  o->transform().set_position({0, 0, -0.5f});
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->looping = false;
  ps->play_on_awake = false;
  ps->rate_over_time = 0;
  ps->duration = 0.6f;
  ps->simulation_space = engine::SimulationSpace::world;
  ps->start_lifetime = {0.3f, 0.6f};
  ps->start_speed = {2.6f, 5.2f};
  ps->start_size = {0.3f, 0.6f};
  ps->drag = 4.5f;
  ps->shape.type = engine::ParticleShape::circle;
  ps->shape.radius = 0.4f;
  ps->shape.radius_thickness = 0.4f;
  ps->size_over_lifetime_enabled = true;
  ps->size_over_lifetime = engine::Curve::linear(0.7f, 1.3f);
  ps->color_over_lifetime_enabled = true;
  ps->color_over_lifetime = engine::Gradient::between(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
  ps->max_particles = 400;
  ps->sorting_order = kAirOrder;
  ps->texture = e.service<art::PaintedSprites>()
                    .get("bubble_wrap air", [] { return art::Painted{bubble_art::air_puff_image(32)}; })
                    ->texture;
  return ps;
}

// A sharp little snap: the pop's body with a click on its front edge.
engine::ClipPtr snap_clip() {
  engine::ClipPtr pop = art::pop_sound({.seed = 11, .variation = 0, .pitch = 1.45f, .volume = 0.8f, .name = "bubble_pop_body"});
  engine::ClipPtr click = art::click_sound({.seed = 4, .variation = 0, .pitch = 1.2f, .volume = 0.6f, .name = "bubble_pop_click"});
  std::vector<float> s = pop->samples();
  for (size_t i = 0; i < click->samples().size() && i < s.size(); ++i) s[i] += click->samples()[i];
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::abs(v));
  if (peak > 0.85f)
    for (float& v : s) v *= 0.85f / peak;
  return engine::AudioClip::from_samples("bubble_pop", pop->sample_rate(), 1, std::move(s));
}

}  // namespace

void build_bubble_wrap(Engine& e) {
  e.service<engine::Physics2D>();
  build_camera(e);
  Object* bg = build_backdrop(e);
  build_film(e);

  std::vector<engine::SpritePtr> looks;
  const std::vector<bubble_art::BubbleLook> kinds = bubble_art::bubble_looks();
  for (size_t i = 0; i < kinds.size(); ++i)
    looks.push_back(painted(e, "bubble_wrap bubble " + std::to_string(i), kBubblePpu, [&kinds, i] {
      return bubble_art::bubble_image(layout::kBubbleDiameterPx, kinds[i]);
    }));
  engine::SpritePtr popped = painted(e, "bubble_wrap popped", kBubblePpu,
                                     [] { return bubble_art::popped_image(layout::kBubbleDiameterPx, 7); });

  Object* audio = e.create("Audio");
  auto* source = audio->add_component<engine::AudioSource>();
  source->set_play_on_awake(false);

  Object* o = e.create("BubbleWrapPopController");
  auto* c = o->add_component<BubbleWrapPopController>();
  c->bg_sp = bg;
  c->popPanrent = build_sheet(e, looks);
  c->popcounttxt = build_counter(e);
  c->unpopped_sp = looks;
  c->popped_sp = popped;
  c->popclip = snap_clip();
  c->success_Clip = art::chime_sound({.seed = 2, .variation = 0, .pitch = 1.1f, .volume = 0.7f, .name = "bubble_success"});
  c->audiosource = source;
  c->airParticles = build_air(e);
}

shell::CatalogueEntry bubble_wrap_entry() {
  shell::CatalogueEntry entry;
  entry.scene = std::string(kBubbleWrapScene);
  entry.title = "Bubble Wrap";
  entry.paint_thumbnail = paint_bubble_wrap_thumbnail;
  entry.build_scene = build_bubble_wrap;
  return entry;
}

}  // namespace toys
