// The balloon pop scene: twelve balloons of the candy colours floating on a
// sky with clouds, and the burst counter at the top. A 2D scene: an
// orthographic camera and sprites. The spawner's editor-set values live here.
#include "toys/pop/balloon_pop_scene.h"

#include <algorithm>
#include <string>

#include "art/pop_domes.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui.h"
#include "shell/ui_build.h"
#include "toys/common/pop_board_ui.h"
#include "toys/common/scene_objects.h"
#include "toys/pop/balloon_pop.h"
#include "toys/pop/balloon_pop_art.h"
#include "toys/pop/balloon_pop_looks.h"

namespace toys {

namespace {

using engine::Engine;
using engine::Object;
using engine::Vec3;

constexpr float kReferenceHalfHeight = 9.6f;
constexpr float kFitHalfWidth = 5.3f;  // a narrower phone zooms out until the outer balloons fit
constexpr float kCounterFromTop = 330;
// The balloon's collider: its body, a touch generous.
constexpr float kHitRadius = 1.0f;

// Draw order, back to front.
constexpr int kSkyOrder = -10;
constexpr int kBalloonOrder = 1;
constexpr int kConfettiOrder = 3;

void build_camera(Engine& e) {
  const float aspect = e.service<engine::Screen>().aspect();
  const float half_height = std::max(kReferenceHalfHeight, kFitHalfWidth / std::max(aspect, 0.1f));
  scene::orthographic_camera(e, half_height, engine::Color(0.7f, 0.86f, 1, 1));
}

// A balloon template of colour `i`: its picture, its collider and its confetti.
Object* balloon_template(Engine& e, size_t i) {
  Object* t = e.create_template("Balloon " + std::to_string(i));
  t->set_tag(kBalloonTag);
  auto* body = t->add_component<engine::SpriteRenderer>(balloon_art::balloon_sprite(e, i));
  body->sorting_order = kBalloonOrder;
  t->add_component<engine::CircleCollider2D>()->set_radius(kHitRadius);
  auto* confetti = scene::sprite_object(e, "Confetti", t, balloon_art::burst_sprite(e, i), Vec3(0, 0, -0.1f),
                                        {.order = kConfettiOrder});
  confetti->object().add_component<ConfettiBloom>();
  confetti->object().set_active(false);
  auto* click = t->add_component<BalloonClick>();
  click->sr = body;
  click->blastSprite = &confetti->object();
  t->add_component<BalloonFloat>();
  return t;
}

}  // namespace

void build_balloon_pop(Engine& e) {
  e.service<engine::Physics2D>();
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  build_camera(e);
  scene::sprite_object(e, "Sky", nullptr, balloon_art::backdrop_sprite(e), Vec3(0, 0, 1), {.order = kSkyOrder});

  Object* root = e.create("Balloons");
  Object* places = e.create("Spawn Positions");
  Object* spawner_object = e.create("BalloonSpawner");
  auto* spawner = spawner_object->add_component<BalloonSpawner>();
  spawner->balloonRoot = root;
  for (size_t i = 0; i < balloon_art::balloon_colours().size(); ++i)
    spawner->objectsToSpawn.emplace_back(balloon_template(e, i));
  const auto& spots = balloon_art::balloon_places();
  for (size_t i = 0; i < spots.size(); ++i) {
    // Lower balloons a little nearer, so their bodies cover the strings above.
    Object* place = e.create("Place " + std::to_string(i), &places->transform());
    place->transform().set_local_position(Vec3(spots[i], -0.01f * float(i)));
    spawner->spawnPositions.emplace_back(place);
  }

  Object* finger = e.create("BalloonDestroyer");
  auto* source = finger->add_component<engine::AudioSource>();
  source->set_play_on_awake(false);
  auto* destroyer = finger->add_component<BalloonDestroyer>();
  destroyer->audiosource = source;
  destroyer->ballonfx = art::pop_dome_clips();

  Object* canvas = shell::ui::canvas(e, "BalloonPop Canvas", 0);
  spawner->MarksText = scene::pop_counter(e, canvas, kCounterFromTop);
}

shell::CatalogueEntry balloon_pop_entry() {
  return {.scene = std::string(kBalloonPopScene),
          .title = "Balloon Pop",
          .paint_thumbnail = balloon_art::paint_thumbnail,
          .build_scene = build_balloon_pop};
}

}  // namespace toys
