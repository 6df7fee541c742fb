// The bubble wrap scene: a sheet of clear bubble wrap lying on a soft
// lilac-to-blue backdrop, forty bubbles in offset rows, a pop counter at the
// top, and the air that puffs out of each bubble. A 2D scene: an orthographic
// camera and sprites, no lights.
#include "toys/pop/bubble_wrap_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "shell/ui_build.h"
#include "toys/common/backdrop.h"
#include "toys/common/counter_text.h"
#include "toys/common/scene_objects.h"
#include "toys/pop/bubble_wrap.h"
#include "toys/pop/bubble_wrap_art.h"
#include "toys/pop/bubble_wrap_layout.h"

namespace toys {

namespace {

using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using scene::painted;
using scene::sprite_object;
namespace layout = bubble_wrap_layout;

// Pictures, in pixels per world unit: the soft ones are painted coarser.
constexpr float kBubblePpu = 100;
constexpr float kFilmPpu = 50;
constexpr float kBackdropPpu = 20;  // 214 x 380 pixels: the 10.7 x 19 units the controller stretches

// Draw order, back to front.
constexpr int kBackdropOrder = -10;
constexpr int kFilmOrder = -5;
constexpr int kBubbleOrder = 0;
constexpr int kAirOrder = 5;

// The reference screen is 19.2 units tall; a narrower screen zooms out so the sheet still fits across.
engine::Camera& build_camera(Engine& e) {
  const float aspect = e.service<engine::Screen>().aspect();
  const float half_height = std::max(layout::kReferenceHalfHeight, layout::kFitHalfWidth / std::max(aspect, 0.1f));
  return *scene::orthographic_camera(e, half_height, bubble_art::backdrop_colors().bottom);
}

// A soft gradient over the whole view, however tall the phone: the controller
// stretches it as the sheet starts, and it fits itself again whenever the
// screen changes shape.
Object* build_backdrop(Engine& e, engine::Camera& camera) {
  auto picture = painted(
      e, "bubble_wrap backdrop", [] { return bubble_art::backdrop_image(214, 380); }, kBackdropPpu);
  return &scene::screen_backdrop(e, camera, picture, 1, kBackdropOrder, /*keep_aspect*/ false)->object();
}

void build_film(Engine& e) {
  const Vec2 size = layout::film_size() * kFilmPpu;
  auto film = painted(
      e, "bubble_wrap film", [size] { return bubble_art::film_image(int(size.x), int(size.y), 24, 30); }, kFilmPpu);
  sprite_object(e, "Film", nullptr, film, Vec3(layout::kSheetCenter, 0.5f), {.order = kFilmOrder});
}

// The looks of a whole bubble, one sprite each.
std::vector<engine::SpritePtr> whole_looks(Engine& e) {
  std::vector<engine::SpritePtr> looks;
  const std::vector<bubble_art::BubbleLook> kinds = bubble_art::bubble_looks();
  for (size_t i = 0; i < kinds.size(); ++i)
    looks.push_back(painted(
        e, "bubble_wrap bubble " + std::to_string(i),
        [&] { return bubble_art::bubble_image(layout::kBubbleDiameterPx, kinds[i]); }, kBubblePpu));
  return looks;
}

engine::SpritePtr popped_look(Engine& e) {
  return painted(
      e, "bubble_wrap popped", [] { return bubble_art::popped_image(layout::kBubbleDiameterPx, 7); }, kBubblePpu);
}

// The sheet: one bubble per child, in rows from the top.
engine::Transform* build_sheet(Engine& e, const std::vector<engine::SpritePtr>& looks) {
  Object* sheet = e.create("popPanrent");
  sheet->transform().set_position(Vec3(layout::kSheetCenter, 0));
  const std::vector<Vec2> spots = layout::bubble_centers();
  for (size_t i = 0; i < spots.size(); ++i) {
    Object& bubble = sprite_object(e, "Bubble " + std::to_string(i + 1), sheet, looks[i % looks.size()],
                                   Vec3(spots[i], 0), {.order = kBubbleOrder})
                         ->object();
    bubble.set_tag(kPopTag);
    bubble.add_component<engine::CircleCollider2D>()->set_radius(layout::kHitRadius);
  }
  return &sheet->transform();
}

engine::ParticleSystem* build_air(Engine& e) {
  Object* o = e.create("Air Particles");
  o->transform().set_position({0, 0, -0.5f});
  auto* air = o->add_component<engine::ParticleSystem>();
  bubble_art::style_air(*air, painted(e, "bubble_wrap air", [] { return bubble_art::air_puff_image(32); })->texture);
  air->sorting_order = kAirOrder;
  return air;
}

engine::AudioSource* build_audio(Engine& e) {
  auto* source = e.create("Audio")->add_component<engine::AudioSource>();
  source->set_play_on_awake(false);
  return source;
}

// Under the overlay's buttons, over the top of the sheet.
engine::Text* build_counter(Engine& e) {
  Object* canvas = shell::ui::canvas(e, "Counter Canvas", 10);
  scene::CounterStyle style;
  style.outline_width = 7;
  style.glyphs = "0123456789";
  return scene::counter_text(e, canvas, "popcounttxt", "00", layout::kCounterFromTop, {420, 160}, style);
}

}  // namespace

void build_bubble_wrap(Engine& e) {
  e.service<engine::Physics2D>();
  engine::Camera& camera = build_camera(e);
  Object* backdrop = build_backdrop(e, camera);
  build_film(e);

  const std::vector<engine::SpritePtr> looks = whole_looks(e);
  engine::Transform* sheet = build_sheet(e, looks);
  engine::ParticleSystem* air = build_air(e);
  engine::AudioSource* audio = build_audio(e);
  engine::Text* counter = build_counter(e);

  auto* c = e.create("BubbleWrapPopController")->add_component<BubbleWrapPopController>();
  c->bg_sp = backdrop;
  c->popPanrent = sheet;
  c->popcounttxt = counter;
  c->unpopped_sp = looks;
  c->popped_sp = popped_look(e);
  c->popclip = bubble_art::pop_clip();
  c->success_Clip = bubble_art::success_clip();
  c->audiosource = audio;
  c->airParticles = air;
}

shell::CatalogueEntry bubble_wrap_entry() {
  return {.scene = std::string(kBubbleWrapScene),
          .title = "Bubble Wrap",
          .paint_thumbnail = bubble_art::paint_thumbnail,
          .build_scene = build_bubble_wrap};
}

}  // namespace toys
