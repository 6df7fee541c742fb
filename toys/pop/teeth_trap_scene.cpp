// The teeth trap scene: the open mouth with its twelve teeth in the middle of
// a mint backdrop, the shut mouth and the blast waiting hidden over it, the
// counter at the top and a hint below. A 2D scene: an orthographic camera,
// sprites and circle colliders. The controller's editor-set values live here.
#include "toys/pop/teeth_trap_scene.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui.h"
#include "kit/camer_shake.h"
#include "shell/ui_build.h"
#include "toys/common/hint.h"
#include "toys/common/pop_board_ui.h"
#include "toys/common/scene_objects.h"
#include "toys/pop/teeth_trap.h"
#include "toys/pop/teeth_trap_art.h"
#include "toys/pop/teeth_trap_looks.h"

namespace toys {

namespace {

using engine::Engine;
using engine::Object;
using engine::Vec3;

// --- Layout, in world units (the reference screen is 10.8 x 19.2) ---
constexpr float kReferenceHalfHeight = 9.6f;
constexpr float kFitHalfWidth = 5.2f;  // a narrower phone zooms out until the lips fit
constexpr Vec3 kMouthAt{0, 0.6f, 0};
constexpr float kShake = 0.18f;  // the snap's jitter, world units a step
constexpr int kFlyers = 6;       // teeth in flight at once
// The UI, in the 1080 x 1920 reference, origin at the bottom left.
constexpr float kCounterFromTop = 330;

// Draw order, back to front.
constexpr int kBackdropOrder = -10;
constexpr int kMouthOrder = 0;
constexpr int kToothOrder = 1;
constexpr int kBlastOrder = 5;
constexpr int kFlyerOrder = 6;

void build_camera(Engine& e) {
  const float aspect = e.service<engine::Screen>().aspect();
  const float half_height = std::max(kReferenceHalfHeight, kFitHalfWidth / std::max(aspect, 0.1f));
  scene::orthographic_camera(e, half_height, engine::Color(0.8f, 0.95f, 0.9f, 1));
}

// The teeth, each a picture with a circle collider, under the open mouth:
// hiding the mouth takes them with it.
void build_teeth(Engine& e, Object* mouth, TeethBurstManager& c) {
  const std::vector<teeth::ToothSpot>& spots = teeth::tooth_spots();
  constexpr float u = 1 / teeth::kDesignPerUnit;
  for (size_t i = 0; i < spots.size(); ++i) {
    const teeth::ToothSpot& spot = spots[i];
    auto* r = scene::sprite_object(e, std::string(kToothName) + " " + std::to_string(i), mouth,
                                   teeth::tooth_sprite(e, spot), Vec3(spot.at * u, 0), {.order = kToothOrder});
    Object& o = r->object();
    auto* collider = o.add_component<engine::CircleCollider2D>();
    collider->set_radius(teeth::kToothHalf.x * spot.size * 1.05f * u);
    auto* tooth = o.add_component<TeethBlast>();
    tooth->picture = r;
    tooth->collider = collider;
    c.teethBlasts.emplace_back(tooth);
  }
}

}  // namespace

void build_teeth_trap(Engine& e) {
  e.service<engine::Physics2D>();
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  build_camera(e);
  scene::sprite_object(e, "Backdrop", nullptr, teeth::backdrop_sprite(e), Vec3(0, 0, 1), {.order = kBackdropOrder});

  // The mouth open and shut, and the blast over them.
  Object* open = &scene::sprite_object(e, "Mouth Open", nullptr, teeth::mouth_open_sprite(e), kMouthAt,
                                       {.order = kMouthOrder})
                      ->object();
  Object* shut = &scene::sprite_object(e, "Mouth Close", nullptr, teeth::mouth_shut_sprite(e), kMouthAt,
                                       {.order = kMouthOrder})
                      ->object();
  shut->set_active(false);
  Object* blast =
      &scene::sprite_object(e, "Explosion", nullptr, teeth::blast_sprite(e), kMouthAt, {.order = kBlastOrder})->object();
  blast->set_active(false);

  // The controller and its voices.
  Object* controller_object = e.create("TeethBurstManager");
  auto* source = controller_object->add_component<engine::AudioSource>();
  source->set_play_on_awake(false);
  auto* blast_source = e.create("Blast Source", &controller_object->transform())->add_component<engine::AudioSource>();
  blast_source->set_play_on_awake(false);
  blast_source->set_clip(teeth::blast_clip());
  auto* shake = controller_object->add_component<kit::CamerShake>();
  shake->shakeMagnetude = kShake;
  auto* controller = controller_object->add_component<TeethBurstManager>();
  controller->mouthOpen = open;
  controller->mouthClose = shut;
  controller->explosion = blast;
  controller->AudioSource = source;
  controller->blastSource = blast_source;
  controller->clipTeethPop = teeth::tooth_pop_clip();
  controller->mouthCloseclip = teeth::snap_clip();
  controller->CamerShake = shake;
  build_teeth(e, open, *controller);

  // Its looks: the flights, the counter and the hint.
  auto* feedback = controller_object->add_component<TeethTrapFeedback>();
  feedback->controller = controller;
  for (int i = 0; i < kFlyers; ++i) {
    auto* flyer = scene::sprite_object(e, "Flying Tooth " + std::to_string(i), nullptr,
                                       teeth::tooth_sprite(e, teeth::tooth_spots()[0]), kMouthAt,
                                       {.order = kFlyerOrder});
    flyer->object().set_active(false);
    feedback->flyers.emplace_back(flyer);
  }
  Object* canvas = shell::ui::canvas(e, "TeethTrap Canvas", 0);
  feedback->counter = scene::pop_counter(e, canvas, kCounterFromTop);
  const engine::Handle<TeethBurstManager> c(controller);
  scene::build_fading_hint(e, canvas, {.text = "Pop the teeth out... one of them bites!"},
                           [c] { return c && c->teeth_in() < int(c->teethBlasts.size()); });
}

shell::CatalogueEntry teeth_trap_entry() {
  return {.scene = std::string(kTeethTrapScene),
          .title = "Teeth Trap",
          .paint_thumbnail = teeth::paint_thumbnail,
          .build_scene = build_teeth_trap};
}

}  // namespace toys
