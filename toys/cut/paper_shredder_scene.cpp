// The paper shredder scene: a warm office desk with a stack of printed pages
// at the front and an office shredder at the back, its graphite head with the
// feed slot sitting on a bin with a smoked window. Above the desk lies the
// invisible surface the held page slides over, at the height where an
// upright page dips into the slot and touches both feed zones. The
// editor-set values of the toy live here.
#include "toys/cut/paper_shredder_scene.h"

#include <string>
#include <vector>

#include "art/flat_meshes.h"
#include "art/meshes.h"
#include "art/painted_sprites.h"
#include "art/palette.h"
#include "art/sprites.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/ui.h"
#include "kit/loop_voice.h"
#include "shell/ui_build.h"
#include "toys/common/hint.h"
#include "toys/common/light_rig.h"
#include "toys/common/scene_objects.h"
#include "toys/cut/paper_shredder.h"
#include "toys/cut/paper_shredder_art.h"
#include "toys/cut/paper_shredder_looks.h"

namespace toys {

namespace {

namespace art_ = shredder_art;
using engine::Color;
using engine::Engine;
using engine::Object;
using engine::rgb;
using engine::Vec2;
using engine::Vec3;
using scene::mesh_object;

// --- Layout, in world units: the desk top at y = 0, the slot running along x at z = kSlotZ ---
constexpr int kPages = 5;
constexpr float kSlotZ = 1.0f;
constexpr float kBinTop = 1.3f;  // the head sits on the bin here; the strips come out under it
constexpr Vec3 kBin{1.5f, kBinTop, 0.8f};
constexpr Vec3 kHead{1.64f, 0.4f, 0.92f};
constexpr float kHeadTop = kBinTop + kHead.y;
// The held page slides at this height: upright, its lower edge dips into the slot.
constexpr float kSurfaceY = kHeadTop + 0.35f;
// The feed zones, near the slot's two ends just under the head's top: only an
// upright page over the slot reaches both.
constexpr float kZoneX = 0.25f;
constexpr Vec3 kZone{0.14f, 0.1f, 0.3f};
constexpr float kZoneY = kHeadTop - 0.13f;
constexpr Vec3 kStack{0.0f, 0.0f, -0.3f};

// Physics layers: the pages, the surface they slide on, the feed zones.
constexpr int kPageLayer = 8;
constexpr int kSurfaceLayer = 9;
constexpr int kZoneLayer = 10;

const scene::LightRig kLights{.ambient = {0.36f, 0.34f, 0.36f, 1},
                              .key_towards = {0.55f, -1.0f, 0.7f},
                              .key_color = {1.0f, 0.95f, 0.86f, 1},
                              .key_intensity = 0.95f,
                              .fill_towards = {-0.7f, -0.4f, 0.6f},
                              .fill_color = {0.76f, 0.84f, 1.0f, 1},
                              .fill_intensity = 0.38f};

void set_up_layers(Engine& e) {
  auto& physics = e.service<engine::Physics3D>();
  for (int layer = 0; layer < engine::Physics3D::layer_count; ++layer) {
    physics.set_layers_collide(kPageLayer, layer, layer == kZoneLayer);
    physics.set_layers_collide(kSurfaceLayer, layer, false);
  }
}

void build_camera(Engine& e) {
  Object* cam =
      &scene::perspective_camera(e, {.field_of_view = 52, .near_clip = 0.3f, .far_clip = 40}, rgb(0xFFF1E0))->object();
  cam->transform().set_position({0, 4.5f, -3.1f});
  cam->transform().set_euler_angles({40, 0, 0});
}

// --- The room: a cream wall, a wooden desk ---

void build_room(Engine& e) {
  const art::Gradient warm = art::backdrop(art::Backdrop::cream);
  mesh_object(e, "Wall", art::quad({24, 14}, warm.bottom, warm.top), art_::wall_material(), nullptr, {0, 4, 3.2f});
  mesh_object(e, "Desk", art::shared(art::rounded_box({9, 0.3f, 6.5f}, 0.08f)), art_::desk_material(), nullptr,
              {0, -0.15f, 0.2f});
}

// --- The shredder ---

Object* box_part(Engine& e, const char* name, Object* parent, Vec3 size, Vec3 at, const engine::MaterialPtr& mat,
                 float round = 0.02f) {
  return mesh_object(e, name, art::shared(art::rounded_box(size, round)), mat, parent, at);
}

// The bin: back, sides and floor, a frame at the front around a smoked window.
void build_bin(Engine& e, Object* machine) {
  const engine::MaterialPtr body = art_::bin_material();
  const float hx = kBin.x * 0.5f, hz = kBin.z * 0.5f, wall = 0.06f;
  box_part(e, "Bin Back", machine, {kBin.x, kBin.y, wall}, {0, kBin.y * 0.5f, hz - wall * 0.5f}, body);
  for (float side : {-1.0f, 1.0f})
    box_part(e, "Bin Side", machine, {wall, kBin.y, kBin.z}, {side * (hx - wall * 0.5f), kBin.y * 0.5f, 0}, body);
  box_part(e, "Bin Floor", machine, {kBin.x, wall, kBin.z}, {0, wall * 0.5f, 0}, body);
  const float foot = 0.24f, lintel = 0.1f, jamb = 0.12f;
  box_part(e, "Bin Front", machine, {kBin.x, foot, wall}, {0, foot * 0.5f, -hz + wall * 0.5f}, body, 0.03f);
  box_part(e, "Bin Lintel", machine, {kBin.x, lintel, wall}, {0, kBin.y - lintel * 0.5f, -hz + wall * 0.5f}, body);
  for (float side : {-1.0f, 1.0f})
    box_part(e, "Bin Jamb", machine, {jamb, kBin.y, wall},
             {side * (hx - jamb * 0.5f), kBin.y * 0.5f, -hz + wall * 0.5f}, body);
  // Four rubber feet.
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      box_part(e, "Bin Foot", machine, {0.16f, 0.04f, 0.12f}, {sx * (hx - 0.14f), -0.01f, sz * (hz - 0.1f)},
               art_::slot_material(), 0.015f);
  const Vec2 glass(kBin.x - 2 * jamb, kBin.y - foot - lintel);
  mesh_object(e, "Bin Window", art::quad(glass, Color(1), Color(1)), art_::window_material(), machine,
              {0, foot + glass.y * 0.5f, -hz + 0.01f});
  // A bright streak across the glass.
  auto streak = scene::unlit(true);
  streak->color = Color(1, 1, 1, 0.16f);
  Object* glint = mesh_object(e, "Window Glint", art::quad({0.12f, glass.y * 1.05f}, Color(1), Color(1)), streak,
                              machine, {-0.3f, foot + glass.y * 0.5f, -hz - 0.002f});
  glint->transform().set_local_euler_angles({0, 0, -24});
}

// The head: the slot with its chrome lips, the power button and the status light.
Object* build_head(Engine& e, Object* machine, ShredderLooks& looks) {
  Object* head = e.create("Shredder Head", &machine->transform());
  head->transform().set_local_position({0, kBinTop, 0});
  box_part(e, "Head Shell", head, kHead, {0, kHead.y * 0.5f, 0.02f}, art_::head_material(), 0.09f);
  box_part(e, "Slot", head, {1.02f, 0.02f, 0.06f}, {0, kHead.y + 0.002f, 0}, art_::slot_material(), 0.008f);
  for (float side : {-1.0f, 1.0f})
    box_part(e, "Slot Lip", head, {1.08f, 0.025f, 0.025f}, {0, kHead.y + 0.006f, side * 0.045f},
             art_::chrome_material(), 0.01f);
  Object* button = mesh_object(e, "Power Button", art::shared(art::cylinder(0.07f, 0.04f)), art_::chrome_material(),
                               head, {-0.62f, kHead.y + 0.01f, -0.3f});
  (void)button;
  looks.led = art_::led_material();
  mesh_object(e, "Status Light", art::shared(art::sphere(0.035f, 16, 8)), looks.led, head,
              {0.62f, kHead.y + 0.005f, -0.3f});
  // A chrome trim along the front and a label plate with the mode lights.
  box_part(e, "Head Trim", head, {kHead.x - 0.16f, 0.025f, 0.02f}, {0, 0.07f, 0.02f - kHead.z * 0.5f - 0.004f},
           art_::chrome_material(), 0.01f);
  box_part(e, "Label Plate", head, {0.5f, 0.12f, 0.02f}, {0, 0.22f, 0.02f - kHead.z * 0.5f - 0.006f},
           art_::bin_material(), 0.03f);
  const Color modes[] = {rgb(0x38B6FF), rgb(0x4CD97B), rgb(0xFF5A7A)};
  for (int i = 0; i < 3; ++i)
    mesh_object(e, "Mode Light", art::shared(art::sphere(0.022f, 12, 6)), scene::lit(modes[i], 0.7f, 60), head,
                {-0.13f + 0.13f * float(i), 0.22f, 0.02f - kHead.z * 0.5f - 0.016f});
  // A handle recess on each side.
  for (float side : {-1.0f, 1.0f})
    box_part(e, "Handle", head, {0.02f, 0.1f, 0.4f}, {side * (kHead.x * 0.5f + 0.002f), kHead.y * 0.45f, 0.02f},
             art_::slot_material(), 0.01f);
  return head;
}

// The head trembles a little while the motor runs.
engine::AnimatorControllerPtr tremble() {
  auto clip = std::make_shared<engine::AnimClip>("tremble");
  clip->loop = true;
  const Vec3 at(0, kBinTop, 0);
  clip->position("", {{0, at},
                      {0.03f, at + Vec3(0.004f, 0.003f, 0)},
                      {0.06f, at},
                      {0.09f, at + Vec3(-0.004f, 0.002f, 0)},
                      {0.12f, at}});
  auto ctl = std::make_shared<engine::AnimatorController>();
  ctl->add_state("Run", clip);
  return ctl;
}

// The paper bits sweep along the blades.
engine::AnimatorControllerPtr sweep(Vec3 at) {
  auto clip = std::make_shared<engine::AnimClip>("sweep");
  clip->loop = true;
  clip->position("", {{0, at + Vec3(-0.22f, 0, 0)}, {0.45f, at + Vec3(0.22f, 0, 0)}, {0.9f, at + Vec3(-0.22f, 0, 0)}});
  auto ctl = std::make_shared<engine::AnimatorController>();
  ctl->add_state("Sweep", clip);
  return ctl;
}

// One page's strips: out of the blades over 1.8 s, then down onto the heap;
// the end calls Reset_ on the strips' own pageCollider.
Object* build_strips(Engine& e, int index, int look) {
  engine::MaterialPtr paper = art_::page_material(look);
  paper->double_sided = true;  // the strips curl: both sides show
  Object* strips =
      mesh_object(e, "Strips " + std::to_string(index), art_::strips_mesh(index), paper, nullptr, {0, kBinTop, kSlotZ});
  auto clip = std::make_shared<engine::AnimClip>("shred");
  const Vec3 top(0, kBinTop, kSlotZ);
  clip->scale("", {{0, Vec3(1, 0.02f, 1)}, {1.8f, Vec3(1)}, {2.3f, Vec3(1.02f, 0.72f, 1)}});
  clip->position("", {{0, top}, {1.8f, top}, {2.3f, top - Vec3(0, 0.5f, 0)}});
  clip->event(2.4f, "Reset_");
  auto ctl = std::make_shared<engine::AnimatorController>();
  ctl->add_state("Shred", clip);
  strips->add_component<engine::Animator>(ctl);
  strips->add_component<pageCollider>();
  strips->set_active(false);
  return strips;
}

Object* build_page(Engine& e, int index) {
  const float yaw = float((index * 37) % 11 - 5) * 1.2f;
  Object* page = mesh_object(e, "Page " + std::to_string(index), art_::page_mesh(), art_::page_material(index), nullptr,
                             kStack + Vec3(float(index % 2) * 0.02f - 0.01f, 0.012f + 0.009f * float(index), 0));
  page->transform().set_rotation(engine::angle_axis(yaw, {0, 1, 0}) * shredder_hold_pose());
  page->set_tag(kShredderPageTag);
  page->set_layer(kPageLayer);
  page->add_component<engine::BoxCollider>()->set_size({art_::kPageHeight, art_::kPageWidth, 0.012f});
  page->add_component<engine::Rigidbody>()->set_is_kinematic(true);
  page->add_component<Page>();
  return page;
}

engine::AudioSource* audio(Engine& e, const char* name, engine::ClipPtr clip, bool loop) {
  Object* o = e.create(name);
  auto* source = o->add_component<engine::AudioSource>();
  source->set_clip(std::move(clip));
  source->set_loop(loop);
  source->set_play_on_awake(loop);
  if (loop) {
    source->set_volume(0);
    kit::LoopVoice::guard(*source);
  }
  return source;
}

// --- The UI: the restart control and a first-time hint with a hand over the stack ---

engine::SpritePtr restart_icon(Engine& e) {
  return scene::painted(e, "shredder_restart", [] {
    engine::Image img(160, 160, Color(0));
    const art::Shape disc = art::circle({80, 80}, 64);
    art::draw_body(img, disc, art::tone(art::Candy::orange));
    const art::Shape arc = art::subtract(art::ring({80, 80}, 30, 11), art::polygon({{80, 80}, {150, 150}, {150, 80}}));
    art::fill(img, arc, art::ink::white);
    art::fill(img, art::polygon({{96, 112}, {128, 112}, {112, 88}}), art::ink::white);
    return img;
  });
}

void build_ui(Engine& e, PapperShredder& controller) {
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  Object* canvas = shell::ui::canvas(e, "Shredder Canvas", 0);
  engine::Button* restart = shell::ui::button(e, "Restart", canvas, restart_icon(e));
  shell::ui::place(&restart->object(), {1, 0}, {-120, 250}, {150, 150});
  restart->on_click.add_listener([h = engine::Handle<PapperShredder>(&controller)] {
    if (h) h->ResetScene();
  });
  scene::build_fading_hint(e, canvas,
                           {.name = "Shredder Hint",
                            .text = "lift a page and push it up into the shredder",
                            .size = 40,
                            .at = Vec2(0, 1480),
                            .hand_at = Vec2(0, -1020)},
                           shredder_first_feed(&controller));
}

}  // namespace

void build_paper_shredder(Engine& e) {
  set_up_layers(e);
  build_camera(e);
  scene::build_light_rig(e, kLights);
  build_room(e);

  Object* machine = e.create("Shredder");
  machine->transform().set_position({0, 0, kSlotZ});
  auto* controller = machine->add_component<PapperShredder>();
  auto* looks = machine->add_component<ShredderLooks>();
  looks->controller = controller;
  looks->pages = kPages;
  build_bin(e, machine);
  Object* head = build_head(e, machine, *looks);
  controller->shradedmachineAnim = head->add_component<engine::Animator>(tremble());
  scene::contact_shadow(e, "Shredder Shadow", nullptr, {0.1f, 0.004f, kSlotZ - 0.1f}, {2.2f, 1.3f}, 0.32f);

  Object* heap = mesh_object(e, "Shred Heap", art_::shred_heap_mesh(kBin.x - 0.2f, kBin.z - 0.2f),
                             scene::lit(Color(1), 0.05f, 8), machine, {0, 0.06f, 0});
  heap->set_active(false);
  looks->heap = heap;

  // The surface the held page slides over, and the two feed zones.
  Object* surface = e.create("Page Surface");
  surface->set_tag(kShredderSurfaceTag);
  surface->set_layer(kSurfaceLayer);
  surface->transform().set_position({0, kSurfaceY, 0.5f});
  surface->add_component<engine::BoxCollider>()->set_size({12, 0.02f, 12});
  for (float side : {-1.0f, 1.0f}) {
    Object* zone = e.create("Feed Zone");
    zone->set_layer(kZoneLayer);
    zone->transform().set_position({side * kZoneX, kZoneY, kSlotZ});
    auto* box = zone->add_component<engine::BoxCollider>();
    box->set_size(kZone);
    box->set_is_trigger(true);
    zone->add_component<pageCollider>();
  }
  Object* into = e.create("Page Pos");
  into->transform().set_position({0, kHeadTop - 0.55f, kSlotZ});
  into->transform().set_rotation(shredder_feed_pose());
  controller->pagepos = &into->transform();
  controller->_layermask = 1u << kPageLayer;
  controller->_layermask1 = 1u << kSurfaceLayer;

  // The stack, and one set of strips per page (the top page is shredded first).
  for (int i = 0; i < kPages; ++i) build_page(e, i);
  scene::contact_shadow(e, "Stack Shadow", nullptr, kStack + Vec3(0.04f, 0.003f, -0.04f), {1.25f, 1.55f}, 0.28f);
  for (int i = 0; i < kPages; ++i)
    controller->shradded_page.emplace_back(build_strips(e, i, kPages - 1 - i)->get_component<engine::Animator>());

  engine::ParticleSystem* bits = art_::build_paper_bits(e);
  const Vec3 bits_at(0, kBinTop - 0.02f, kSlotZ);
  bits->transform().set_position(bits_at);
  controller->shredded_ps = bits;
  controller->mainShradedeffect = bits->object().add_component<engine::Animator>(sweep(bits_at));

  controller->machineSound = audio(e, "Motor", art_::motor_loop(), true);
  controller->PapperMovement_Sfx = audio(e, "Rustle", art_::rustle_loop(), true);
  controller->papperback_Sfx = audio(e, "Page Back", art_::page_back_sound(), false);
  controller->pickup_Sfx = audio(e, "Page Pickup", art_::page_pickup_sound(), false);

  build_ui(e, *controller);
}

shell::CatalogueEntry paper_shredder_entry() {
  return {.scene = std::string(kPaperShredderScene),
          .title = "Paper Shredder",
          .paint_thumbnail = shredder_art::paint_thumbnail,
          .build_scene = build_paper_shredder};
}

}  // namespace toys
