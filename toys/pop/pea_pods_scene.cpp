// The pea pods scene: two open pods side by side on a mint backdrop and the
// count of pods emptied at the top. A 2D scene: an orthographic camera and
// sprites; the pods sit under one scaled parent, in pod units.
#include "toys/pop/pea_pods_scene.h"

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
#include "toys/pop/pea_pods.h"
#include "toys/pop/pea_pods_art.h"

namespace toys {

namespace {

using engine::Engine;
using engine::Object;
using engine::Vec3;

static_assert(peas::kPeaY.size() == size_t(PeasPopScript::kPeasPerPod), "a pod holds the peas the script counts");

// --- Layout, in world units (the reference screen is 10.8 x 19.2) ---
constexpr float kReferenceHalfHeight = 9.6f;
constexpr float kFitHalfWidth = 5.2f;  // a narrower phone zooms out until both pods fit
constexpr float kPodScale = 4.6f;      // world units per pod unit
// The pods at rest stand side by side about the middle, a little below it.
constexpr Vec3 kPodsAt{-0.4f, -4.6f, 0};
constexpr float kCounterFromTop = 330;  // reference pixels

// Draw order, back to front.
constexpr int kBackdropOrder = -10;
constexpr int kPodOrder = 0;
constexpr int kPlaceOrder = 1;
constexpr int kPeaOrder = 2;

engine::Camera& build_camera(Engine& e) {
  const float aspect = e.service<engine::Screen>().aspect();
  const float half_height = std::max(kReferenceHalfHeight, kFitHalfWidth / std::max(aspect, 0.1f));
  return *scene::orthographic_camera(e, half_height, engine::Color(0.8f, 0.95f, 0.85f, 1));
}

// A pod template: the pod picture and its peas, each with its collider, its
// hidden empty place and, as child 0, the pea that flies off.
Object* pod_template(Engine& e, const std::string& name) {
  Object* pod = e.create_template(name);
  auto* r = pod->add_component<engine::SpriteRenderer>(peas::pod_sprite(e));
  r->sorting_order = kPodOrder;
  for (size_t i = 0; i < peas::kPeaY.size(); ++i) {
    auto* place = scene::sprite_object(e, "Pea " + std::to_string(i), pod, peas::empty_place_sprite(e),
                                       Vec3(0, peas::kPeaY[i], 0), {.order = kPlaceOrder});
    place->enabled = false;
    Object& o = place->object();
    o.add_component<engine::CircleCollider2D>()->set_radius(peas::kPeaRadius);
    o.add_component<PeaOpen>();
    scene::sprite_object(e, "Flying Pea", &o, peas::pea_sprite(e), Vec3(0), {.order = kPeaOrder});
  }
  return pod;
}

}  // namespace

void build_pea_pods(Engine& e) {
  e.service<engine::Physics2D>();
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  (void)build_camera(e);
  scene::sprite_object(e, "Backdrop", nullptr, peas::backdrop_sprite(e), Vec3(0, 0, 1), {.order = kBackdropOrder});

  Object* pods = e.create("Pods");
  pods->transform().set_local_position(kPodsAt);
  pods->transform().set_local_scale(Vec3(kPodScale, kPodScale, 1));

  Object* controller_object = e.create("PeasPopScript");
  auto* source = controller_object->add_component<engine::AudioSource>();
  source->set_play_on_awake(false);
  auto* script = controller_object->add_component<PeasPopScript>();
  script->audioSource = source;
  script->AudioClip = art::pop_dome_clips().front();
  script->leftPeas = pod_template(e, "LeftPeas");
  script->rightPeas = pod_template(e, "RightPeas");
  script->parent = pods;

  Object* canvas = shell::ui::canvas(e, "PeaPods Canvas", 0);
  script->countText = scene::pop_counter(e, canvas, kCounterFromTop);
}

shell::CatalogueEntry pea_pods_entry() {
  return {.scene = std::string(kPeaPodsScene),
          .title = "Pea Pods",
          .paint_thumbnail = peas::paint_thumbnail,
          .build_scene = build_pea_pods};
}

}  // namespace toys
