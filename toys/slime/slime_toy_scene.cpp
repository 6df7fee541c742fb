// The slime toy scene: a ball of glossy slime in a white net floating over a
// soft pastel backdrop, seen straight on; a row of colour swatches along the
// bottom and the spin button above it. The invisible spin handle behind the
// ball takes the slides that spin it. The editor-set values of the toy live here.
#include "toys/slime/slime_toy_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui.h"
#include "shell/ui_build.h"
#include "toys/common/hint.h"
#include "toys/common/item_row.h"
#include "toys/common/light_rig.h"
#include "toys/common/scene_objects.h"
#include "toys/slime/slime_toy.h"
#include "toys/slime/slime_toy_art.h"
#include "toys/slime/slime_toy_looks.h"

namespace toys {

namespace {

namespace ui = shell::ui;
namespace sa = slime_art;
using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

// --- Layout, in world units: the camera looks along +z at the ball. ---
constexpr float kViewHalfHeight = 8.5f;  // the backdrop's height is twice this
constexpr Vec3 kBallAt{0, 0.9f, 0};
constexpr float kHandleDepth = 4;
// The balls that take a cell's presses, of the ball's radius: overlapping, they make a bumpy ball
// a little larger than the slime at rest.
constexpr float kGripDepth = 0.7f,
                kGripRadius = 0.36f;  // the spin handle stands behind the ball, within a press's reach
constexpr float kBackdropDepth = 20;
// The UI, in the 1080 x 1920 reference, origin at the bottom left.
constexpr scene::ItemRowLayout kSwatches{.y = 300, .card = {124, 124}, .step = 130, .face_inset = 6};
constexpr Vec2 kSpinButtonAt{-120, 660};  // from the bottom right corner
constexpr float kSpinButtonSize = 150;
constexpr float kRotationSpeed = 6;  // degrees per unit of pointer axis: a slide across the screen is about a turn

// A warm key from the upper left in front, a cool fill from the right: every bulge catches its own highlight.
const scene::LightRig kLights{.ambient = {0.3f, 0.27f, 0.33f, 1},
                              .key_towards = {0.55f, -0.7f, 0.75f},
                              .key_color = {1.0f, 0.95f, 0.9f, 1},
                              .key_intensity = 0.95f,
                              .fill_towards = {-0.8f, -0.2f, 0.6f},
                              .fill_color = {0.78f, 0.84f, 1.0f, 1},
                              .fill_intensity = 0.4f};

engine::Camera* build_camera(Engine& e) {
  engine::Camera* cam = scene::orthographic_camera(e, kViewHalfHeight, engine::rgb(0xF8E6F6), {0, 0, -10});
  cam->near_clip = 0.1f;
  cam->far_clip = 60;
  return cam;
}

engine::Object* build_backdrop(Engine& e) {
  engine::SpriteRenderer* bg =
      scene::sprite_object(e, "Background", nullptr, sa::backdrop_sprite(e), {0, 0, kBackdropDepth}, {.order = -20});
  scene::sprite_object(e, "Ball Shadow", nullptr, sa::ball_shadow_sprite(e),
                       kBallAt + Vec3(0, -sa::kBallRadius * 1.08f, kBackdropDepth - 1), {.order = -19});
  return &bg->object();
}

// The ball: its turning root; under it the body that jiggles (the core, the
// net and the soft parts) and, apart from the body so that its squash never
// reshapes them, the grips that take the presses, each named as its part.
Object* build_ball(Engine& e, SlimeWireController& c) {
  Object* root = e.create("Rotater");
  root->transform().set_position(kBallAt);
  root->transform().set_euler_angles({18, 24, 0});
  Object* body = e.create("Slime Body", &root->transform());
  auto* jiggle = body->add_component<SlimeJiggle>();
  jiggle->controller = &c;
  Object* grips = e.create("Slime Grips", &root->transform());

  scene::mesh_object(e, "Slime Core", sa::core_mesh(), c._m, body);
  scene::mesh_object(e, "Net", sa::net_mesh(), sa::net_material(), body);
  const std::vector<sa::Cell>& cells = sa::cells();
  for (size_t i = 0; i < cells.size(); ++i) {
    const std::string name = "Slime Part " + std::to_string(i);
    Object* part = e.create(name, &body->transform());
    part->set_tag(kSlimePartTag);
    part->add_component<engine::SkinnedMeshRenderer>(cells[i].mesh, c._m);
    c._rotate_blendShape.emplace_back(part->add_component<kit::Rotate_Blend>());
    // A ball inside the cell stands for it: the first one a ray meets is the cell under the finger.
    Object* grip = e.create(name, &grips->transform());
    grip->set_tag(kSlimePartTag);
    auto* sphere = grip->add_component<engine::SphereCollider>();
    sphere->set_center(cells[i].centre * (sa::kBallRadius * kGripDepth));
    sphere->set_radius(sa::kBallRadius * kGripRadius);
  }
  return root;
}

// Behind the ball, filling the view: a slide that leaves the slime for it spins the ball.
void build_spin_handle(Engine& e) {
  Object* handle = e.create("Spin Handle");
  handle->set_tag(kSpinHandleTag);
  handle->transform().set_position({0, 0, kHandleDepth});
  handle->add_component<engine::BoxCollider>()->set_size({4 * kViewHalfHeight, 4 * kViewHalfHeight, 1});
}

// One swatch per colour: a grey ball the button's colour tints, with the
// net and highlights over it untinted; the badge keeps above them.
Object* build_swatches(Engine& e, Object* canvas, SlimeWireController& c) {
  const engine::Handle<SlimeWireController> h(&c);
  const Vec2 face = kSwatches.card - Vec2(2 * kSwatches.face_inset);
  scene::ItemRowSpec row;
  row.name = "Color Buttons";
  row.prefix = kSlimeColorPrefix;
  row.count = int(c._colors.size());
  row.layout = kSwatches;
  row.card = [&e, face](int) {
    return scene::ItemCard{.face = sa::swatch_sprite(e), .picture = sa::swatch_shine_sprite(e), .picture_size = face};
  };
  row.on_pick = [h](int i) {
    if (h) h->PopItsSelection(i);
  };
  row.current = [h] { return h ? h->shownIndex() : -1; };
  const scene::ItemRow built = scene::build_item_row(e, canvas, row);
  for (Object* button : built.buttons) {
    auto* over = button->transform().child(0)->object().add_component<engine::Canvas>();
    over->override_sorting = true;
    over->sorting_order = 1;
  }
  return built.row;
}

void build_spin_button(Engine& e, Object* canvas, SlimeWireController& c) {
  engine::UiImage* glow = ui::image(e, "Spin Glow", canvas, sa::spin_glow_sprite(e));
  ui::place(&glow->object(), {1, 0}, kSpinButtonAt, Vec2(kSpinButtonSize * 1.7f));
  glow->raycast_target = false;
  engine::Button* b = ui::button(e, "Spin Button", canvas, sa::spin_button_sprite(e));
  ui::place(&b->object(), {1, 0}, kSpinButtonAt, Vec2(kSpinButtonSize));
  engine::UiImage* arrow = ui::image(e, "Spin Arrow", &b->object(), sa::spin_arrow_sprite(e));
  ui::place(&arrow->object(), Vec2(0.5f), {0, 4}, Vec2(kSpinButtonSize * 0.6f));
  arrow->raycast_target = false;
  const engine::Handle<SlimeWireController> h(&c);
  b->on_click.add_listener([h] {
    if (h) h->StartRot();
  });
  auto* look = b->object().add_component<SpinButtonLook>();
  look->glow = &glow->object();
  look->arrow = &arrow->object();
}

void build_ui(Engine& e, SlimeWireController& c) {
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  Object* canvas = ui::canvas(e, "Slime Canvas", 0);
  c.btn_transform = build_swatches(e, canvas, c);
  build_spin_button(e, canvas, c);
  const engine::Handle<SlimeWireController> h(&c);
  scene::build_fading_hint(e, canvas,
                           {.name = "Slime Hint", .text = "squeeze the slime, slide off it to spin", .at = {0, 470}},
                           [h] { return h && (h->isblend || h->isRotate); });
}

}  // namespace

void build_slime_toy(Engine& e) {
  e.service<engine::Physics3D>();
  build_camera(e);
  scene::build_light_rig(e, kLights);

  Object* controller_object = e.create("SlimeWireController");
  auto* source = controller_object->add_component<engine::AudioSource>();
  source->set_play_on_awake(false);
  auto* c = controller_object->add_component<SlimeWireController>();
  for (const sa::SlimeColor& color : sa::slime_colors()) c->_colors.push_back(color.color);
  c->_m = sa::slime_material(c->_colors[0]);
  c->rotationSpeed = kRotationSpeed;
  c->audiosource = source;
  c->slimefx = sa::squelch_clip();
  c->bg_sp = build_backdrop(e);
  c->Rotater_obj = build_ball(e, *c);
  build_spin_handle(e);
  controller_object->add_component<SlimeGlow>()->goo = c->_m;

  build_ui(e, *c);
}

shell::CatalogueEntry slime_toy_entry() {
  return {.scene = std::string(kSlimeToyScene),
          .title = "Slime",
          .paint_thumbnail = slime_art::paint_thumbnail,
          .build_scene = build_slime_toy};
}

}  // namespace toys
