// The rising bubbles scene: an aqua backdrop, bubbles of three sizes rising
// in five lanes from below the screen to above it, and the pop counter at
// the top. A 2D scene: an orthographic camera, sprites and circle colliders
// that take the pointer. The editor-set values of the toy live here.
#include "toys/pop/rising_bubbles_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui.h"
#include "kit/object_pooling.h"
#include "shell/sounds_manager.h"
#include "shell/ui_build.h"
#include "toys/common/counter_text.h"
#include "toys/common/scene_objects.h"
#include "toys/pop/rising_bubbles.h"
#include "toys/pop/rising_bubbles_art.h"
#include "toys/pop/rising_bubbles_looks.h"

namespace toys {

namespace {

using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

constexpr float kReferenceHalfHeight = 9.6f;
constexpr float kFitHalfWidth = 5.4f;  // a narrower phone zooms out until every lane shows
constexpr float kCounterFromTop = 260;
// Bubbles come every 0.3 to 0.5 s and rise for 10 s: never more than 34 up,
// and the sizes are drawn at random.
constexpr int kBubbleCopies = 16;

constexpr int kBackdropOrder = -10;
constexpr int kBubbleOrder = 0;
constexpr int kBurstOrder = 1;

void build_camera(Engine& e) {
  const float aspect = e.service<engine::Screen>().aspect();
  const float half_height = std::max(kReferenceHalfHeight, kFitHalfWidth / std::max(aspect, 0.1f));
  scene::orthographic_camera(e, half_height, engine::Color(0.2f, 0.6f, 0.85f, 1));
}

// The burst of a bubble of `kind`, sized to it.
Object* build_burst(Engine& e, size_t kind) {
  Object* burst = e.create_template("Bubble Burst " + std::to_string(kind));
  burst->transform().set_local_scale(Vec3(bubbles::bubble_radius(kind) / bubbles::bubble_radius(0)));
  auto* r = burst->add_component<engine::SpriteRenderer>(bubbles::burst_sprite(e));
  r->sorting_order = kBurstOrder;
  burst->add_component<BubbleBurst>();
  return burst;
}

// A bubble template of `kind`: its picture, its collider and its behaviours.
Object* build_bubble(Engine& e, size_t kind) {
  Object* bubble = e.create_template("Bubble " + std::to_string(kind));
  bubble->set_tag(kBubbleTag);
  // Below the screen, so a copy never takes a touch before the spawner places it.
  bubble->transform().set_position(Vec3(0, kSpawnY, 0));
  auto* r = bubble->add_component<engine::SpriteRenderer>(bubbles::bubble_sprite(e, kind));
  r->sorting_order = kBubbleOrder;
  bubble->add_component<engine::CircleCollider2D>()->set_radius(bubbles::bubble_radius(kind));
  auto* click = bubble->add_component<BubbleClick>();
  click->blastSprite = build_burst(e, kind);
  bubble->add_component<BubbleWobble>();
  return bubble;
}

void build_sounds(Engine& e) {
  Object* o = e.create("SoundsManager");
  auto* player = o->add_component<engine::AudioSource>();
  player->set_play_on_awake(false);
  auto* sm = o->add_component<shell::SoundsManager>();
  sm->backgroundMusicPlayer = player;
  sm->SFX = {bubbles::pop_clip()};
}

// The tween pool grows to the most tweens it has held at once: room for every
// copy's rise is made now, so a frame deep into the visit makes none.
void keep_rise_room(Engine& e) {
  auto& tweens = e.service<engine::Tweens>();
  std::vector<engine::TweenHandle> room;
  for (int i = 0; i < kBubbleCopies * int(bubbles::kBubbleKinds) + 8; ++i) room.push_back(tweens.delayed_call(1, [] {}));
  for (const engine::TweenHandle& t : room) t.kill();
}

}  // namespace

void build_rising_bubbles(Engine& e) {
  e.service<engine::Physics2D>();
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  build_camera(e);
  scene::sprite_object(e, "Backdrop", nullptr, bubbles::backdrop_sprite(e), Vec3(0, 0, 1), {.order = kBackdropOrder});
  build_sounds(e);

  // The spawner: the bubble templates, the lanes below the screen and the end point above it.
  Object* spawner = e.create("Bubble Spawner");
  spawner->set_active(false);
  auto* pool = spawner->add_component<kit::ObjectPooling>();
  // Enough copies of each size for a full screen of the rise; the pool's own
  // lists stay empty, so the counter's once-a-second requests find none.
  pool->numberOfObjectsToInstantiate = kBubbleCopies;
  for (size_t kind = 0; kind < bubbles::kBubbleKinds; ++kind) pool->prefabs.emplace_back(build_bubble(e, kind));
  for (int lane = 0; lane < kBubbleLanes; ++lane) {
    Object* point = e.create("Spawn Point " + std::to_string(lane), &spawner->transform());
    point->transform().set_position(Vec3(kLaneStep * (float(lane) - float(kBubbleLanes - 1) / 2), kSpawnY, 0));
    pool->spawner.emplace_back(point);
  }
  Object* end = e.create("End Point", &spawner->transform());
  end->transform().set_position(Vec3(0, kEndY, 0));
  pool->endpoint = end;

  // The counter and the toy's start.
  Object* canvas = shell::ui::canvas(e, "RisingBubbles Canvas", 0);
  engine::Text* text = scene::counter_text(e, canvas, "Counter", scene::two_digits(0), kCounterFromTop, Vec2(600, 200));
  Object* controller = e.create("SpawnManager");
  auto* counter = controller->add_component<SpawnManager>();
  counter->objectPooler = pool;
  counter->countertxt = text;
  controller->add_component<BubbleHandler>();
  spawner->set_active(true);
  keep_rise_room(e);
}

shell::CatalogueEntry rising_bubbles_entry() {
  return {.scene = std::string(kRisingBubblesScene),
          .title = "Rising Bubbles",
          .paint_thumbnail = bubbles::paint_thumbnail,
          .build_scene = build_rising_bubbles};
}

}  // namespace toys
