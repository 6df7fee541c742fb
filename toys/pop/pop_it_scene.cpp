// The pop-it scene: six silicone boards on a soft table seen from above at
// a slant, a counter at the top, a colour wash for the fill animation and a
// row of board buttons at the bottom. The editor-set values of the
// controller live here.
#include "toys/pop/pop_it_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/painted_sprites.h"
#include "art/palette.h"
#include "art/sounds.h"
#include "art/sprites.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui.h"
#include "shell/shell_art.h"
#include "shell/ui_build.h"
#include "toys/pop/pop_it.h"
#include "toys/pop/pop_it_boards.h"
#include "art/flat_meshes.h"
#include "art/pop_meshes.h"
#include "toys/common/scene_objects.h"

namespace toys {

namespace {

using scene::mesh_object;
using scene::unlit;

using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using pop_it::BoardDesign;
namespace ui = shell::ui;

// --- Layout ---
constexpr Vec3 kCameraAt{0, 14.0f, -8.9f};
constexpr Vec3 kCameraLooksAt{0, 0, -0.25f};
constexpr float kFieldOfView = 30;
// The UI, in the 1080 x 1920 reference, origin at the bottom left.
constexpr float kCounterFromTop = 360;
constexpr float kButtonsY = 300;
constexpr float kCardSize = 150;
constexpr float kCardGap = 18;
constexpr float kWashHeight = 2600;

const Vec2 centre(0.5f);
const Vec2 bottom_centre(0.5f, 0);
const Vec2 top_centre(0.5f, 1);

engine::MaterialPtr silicone(Color c, engine::TexturePtr tex = nullptr) {
  auto m = engine::Material::make(c);
  m->texture = std::move(tex);
  m->specular = 0.28f;  // matte-soft, with a broad sheen
  m->shininess = 14;
  return m;
}

// --- Camera, lights and table ---

void build_camera(Engine& e) {
  Object* cam = e.create("Main Camera");
  cam->set_tag("MainCamera");
  cam->transform().set_position(kCameraAt);
  cam->transform().look_at(kCameraLooksAt);
  auto* c = cam->add_component<engine::Camera>();
  c->orthographic = false;
  c->field_of_view = kFieldOfView;
  c->near_clip = 1;
  c->far_clip = 60;
  c->clear_color = art::backdrop(art::Backdrop::lilac).top;
}

void build_lights(Engine& e) {
  e.service<engine::Graphics>().ambient_light = Color(0.34f, 0.32f, 0.36f, 1);
  // The warm key comes from the far left of the board: the upper left on screen.
  Object* key = e.create("Key Light");
  key->transform().look_at(Vec3(0.75f, -1.25f, -0.55f));
  auto* kl = key->add_component<engine::Light>(engine::LightType::directional);
  kl->color = Color(1.0f, 0.94f, 0.84f, 1);
  kl->intensity = 0.95f;
  Object* fill = e.create("Fill Light");
  fill->transform().look_at(Vec3(-0.9f, -0.5f, 0.6f));
  auto* fl = fill->add_component<engine::Light>(engine::LightType::directional);
  fl->color = Color(0.74f, 0.82f, 1.0f, 1);
  fl->intensity = 0.32f;
}

// The table: the soft lilac gradient with a scatter of faint polka dots.
engine::TexturePtr table_texture(Engine& e) {
  auto sprite = e.service<art::PaintedSprites>().get("popit table", [] {
    constexpr int w = 384, h = 512;
    engine::Image img(w, h);
    art::fill_vertical_gradient(img, art::backdrop(art::Backdrop::lilac));
    uint32_t seed = 7;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return float(seed >> 8) / float(1 << 24);
    };
    for (int i = 0; i < 46; ++i) {
      const art::Vec2 at(next() * w, next() * h);
      const float r = 6 + next() * 14;
      art::fill(img, art::circle(at, r), art::with_alpha(art::ink::white, 0.22f + next() * 0.2f));
    }
    return art::Painted{std::move(img)};
  });
  return sprite->texture;
}

void build_table(Engine& e) {
  mesh_object(e, "Table", art::floor_quad({12, 16}, Color(1), Color(1)), unlit(false, table_texture(e)), nullptr,
              {0, 0, 0.6f});
  // A soft pool of light under the board lifts it off the table.
  auto glow = art::texture(art::radial_gradient_image(128, art::with_alpha(art::ink::white, 0.55f),
                                                      art::with_alpha(art::ink::white, 0.0f)),
                           "popit_glow");
  Object* pool = mesh_object(e, "Table Glow", art::floor_quad({9, 9}, Color(1), Color(1)), unlit(true, glow),
                             nullptr, {0, 0.002f, 0.3f});
  pool->get_component<engine::MeshRenderer>()->sorting_order = -2;
}

// --- The boards ---

engine::TexturePtr board_texture(Engine& e, size_t index) {
  const BoardDesign& d = pop_it::board_designs()[index];
  auto sprite = e.service<art::PaintedSprites>().get("popit board " + std::to_string(index), [&d] {
    return art::Painted{pop_it::paint_board_texture(d, 512)};
  });
  return sprite->texture;
}

// The board's own soft shadow on the table, in its outline's shape.
engine::TexturePtr board_shadow(Engine& e, size_t index) {
  const BoardDesign& d = pop_it::board_designs()[index];
  auto sprite = e.service<art::PaintedSprites>().get("popit shadow " + std::to_string(index), [&d] {
    constexpr int size = 128;
    engine::Image img(size, size);
    const float scale = float(size) / (2 * d.extent() * 1.25f);
    const art::Shape outline = d.outline;
    const art::Shape px{[outline, scale](art::Vec2 p) { return outline((p - art::Vec2(size * 0.5f)) / scale) * scale; },
                        {art::Vec2(0), art::Vec2(size)}};
    art::soft_shadow(img, px, {{0, 0}, 9, 0.42f, art::ink::shadow});
    return art::Painted{std::move(img)};
  });
  return sprite->texture;
}

// Boards that come into view later grow in with a little bounce.
class BoardPopIn : public engine::Cloneable<BoardPopIn> {
 protected:
  void on_enable() override {
    if (!shown_before_) {
      shown_before_ = true;
      return;
    }
    transform().set_local_scale(Vec3(0.88f));
    engine().service<engine::Tweens>().scale(&object(), 1.0f, 0.35f).set_ease(engine::Ease::OutBack);
  }

 private:
  bool shown_before_ = false;
};

Object* build_board(Engine& e, Object* root, size_t index) {
  const BoardDesign& d = pop_it::board_designs()[index];
  constexpr float u = pop_it::kWorldScale;
  art::BoardShape shape;
  shape.outline = d.outline;
  shape.unit = u;
  shape.rim_width = pop_it::kRimWidth;
  shape.rim_height = pop_it::kRimHeight;
  shape.plate_height = pop_it::kPlateHeight;
  shape.texture_extent = d.extent();
  Object* board = mesh_object(e, "PopIt " + std::to_string(index) + " " + d.name, art::board_mesh(shape),
                              silicone(Color(1), board_texture(e, index)), root);
  board->add_component<PopIt>()->PopCount = int(d.bubbles.size());
  board->add_component<BoardPopIn>();
  const float shadow_side = 2 * d.extent() * 1.25f * u;
  Object* shadow = mesh_object(e, "Board Shadow", art::floor_quad(Vec2(shadow_side), Color(1), Color(1)),
                               unlit(true, board_shadow(e, index)), board, {0.08f, 0.004f, -0.12f});
  shadow->get_component<engine::MeshRenderer>()->sorting_order = -1;

  const float radius = d.bubble_radius * u, height = radius * pop_it::kDomeRatio;
  auto dome = art::dome_mesh(radius, height, Color(1));
  for (size_t i = 0; i < d.bubbles.size(); ++i) {
    const pop_it::BubbleSpot& spot = d.bubbles[i];
    Object* b = e.create("Bubble " + std::to_string(i), &board->transform());
    b->set_tag(kPopTag);
    b->transform().set_local_position({spot.at.x * u, pop_it::kPlateHeight * u, spot.at.y * u});
    auto* r = b->add_component<engine::SkinnedMeshRenderer>(dome, silicone(spot.color));
    auto* col = b->add_component<engine::CylinderCollider>();
    col->set_radius(radius);
    col->set_height(height);
    col->set_center({0, height * 0.5f, 0});
    b->add_component<Pop>()->s_rend = r;
  }
  return board;
}

// --- The fill animation: a colour wash that sweeps up over the board and fades ---

engine::SpritePtr wash_sprite(Engine& e) {
  return e.service<art::PaintedSprites>().get("popit wash", [] {
    constexpr int w = 128, h = 256;
    engine::Image img(w, h);
    const float crest = float(h) - 22;
    auto wave = [crest](float x) { return crest + 7 * std::sin(x * 0.11f) + 4 * std::sin(x * 0.047f + 1.3f); };
    const art::Shape body{[wave](art::Vec2 p) { return p.y - wave(p.x); }, {art::Vec2(0), art::Vec2(w, h)}};
    const Color pink = art::tone(art::Candy::pink).base, yellow = art::tone(art::Candy::yellow).highlight;
    const Color blue = art::tone(art::Candy::blue).base, violet = art::tone(art::Candy::violet).base;
    art::fill(img, body, [=](art::Vec2 p) {
      const float t = p.y / float(h);
      const Color c = t < 0.33f   ? art::mix(violet, blue, t / 0.33f)
                      : t < 0.66f ? art::mix(blue, pink, (t - 0.33f) / 0.33f)
                                  : art::mix(pink, yellow, (t - 0.66f) / 0.34f);
      // The trailing edge fades out, so the wash leaves without a seam.
      return art::with_alpha(c, 0.82f * std::clamp(t / 0.14f, 0.0f, 1.0f));
    });
    // White foam along the crest and a few bubbles in the wash.
    art::outline(img, body, 5, art::with_alpha(art::ink::white, 0.85f), -2);
    const art::Vec2 dots[] = {{22, 60}, {90, 110}, {40, 170}, {104, 40}, {70, 200}, {14, 130}};
    for (size_t i = 0; i < std::size(dots); ++i)
      art::fill(img, art::circle(dots[i], 4.0f + float(i % 3) * 2), art::with_alpha(art::ink::white, 0.35f));
    return art::Painted{std::move(img)};
  });
}

engine::AnimatorControllerPtr wash_controller() {
  auto idle = std::make_shared<engine::AnimClip>("WashIdle");
  idle->curve("", "RectTransform.anchored_position.y").key(0, kWashHeight);
  idle->curve("", "Image.color.a").key(0, 0);
  auto fill = std::make_shared<engine::AnimClip>("WashFill");
  fill->curve("", "RectTransform.anchored_position.y")
      .key(0, -kWashHeight, engine::Interpolation::cubic)
      .key(0.6f, 0, engine::Interpolation::cubic)
      .smooth();
  fill->curve("", "Image.color.a").key(0, 0).key(0.15f, 1);
  auto ctl = std::make_shared<engine::AnimatorController>();
  ctl->add_bool(kFillerParameter);
  ctl->add_state("Idle", idle);
  ctl->add_state("Fill", fill);
  ctl->add_transition("Idle", "Fill").when(kFillerParameter, engine::AnimCondition::Mode::if_true);
  ctl->add_transition("Fill", "Idle").when(kFillerParameter, engine::AnimCondition::Mode::if_not).with_duration(0.4f);
  return ctl;
}

engine::UiImage* build_wash(Engine& e, Object* canvas) {
  engine::UiImage* wash = ui::image(e, "Filler", canvas, wash_sprite(e), Color(1, 1, 1, 0));
  ui::place(&wash->object(), centre, Vec2(0, kWashHeight), Vec2(1240, kWashHeight));
  wash->object().add_component<engine::Animator>(wash_controller());
  return wash;
}

// --- The counter and the board buttons ---


engine::Text* counter_text(Engine& e, Object* canvas, std::string name, std::string s) {
  engine::Text* t = ui::text(e, std::move(name), canvas, std::move(s), 128, Color(1));
  t->bold = true;
  t->use_outlined_look();
  t->outline_color = Color(0.23f, 0.16f, 0.30f, 0.9f);
  t->outline_width = 6;
  t->shadow_offset = Vec2(0, -8);
  t->shadow_softness = 8;
  t->set_alignment(engine::HAlign::center, engine::VAlign::middle);
  ui::place(&t->object(), top_centre, Vec2(0, -kCounterFromTop), Vec2(440, 170));
  return t;
}

engine::Text* build_counter(Engine& e, Object* canvas) {
  engine::Text* counter = counter_text(e, canvas, "Counter", "0/0");
  counter->prepared_glyphs = "0123456789/";
  return counter;
}

engine::SpritePtr card_sprite(Engine& e, size_t index) {
  return e.service<art::PaintedSprites>().get("popit card " + std::to_string(index), [index] {
    constexpr int size = 150;
    engine::Image img = art::card_image(size, size, 30, art::ink::paper);
    const BoardDesign& d = pop_it::board_designs()[index];
    const float scale = float(size) * 0.36f / d.extent();
    pop_it::paint_board_picture(img, d, Vec2(float(size) * 0.5f, float(size) * 0.52f), scale);
    return art::Painted{std::move(img)};
  });
}

engine::SpritePtr selected_frame_sprite(Engine& e) {
  return e.service<art::PaintedSprites>().get("popit card frame", [] {
    constexpr int size = 150;
    engine::Image img(size, size);
    const art::Shape frame = art::rounded_rect(art::Vec2(size * 0.5f), art::Vec2(size * 0.5f - 6), 28);
    art::outline(img, frame, 7, art::tone(art::Candy::yellow).base, -3.5f);
    art::outline(img, frame, 2, art::tone(art::Candy::orange).base, -0.5f);
    return art::Painted{std::move(img)};
  });
}

// Marks the button of the board on show: a yellow frame and a little lift.
class PopItButtonsLook : public engine::Cloneable<PopItButtonsLook> {
 public:
  engine::Handle<PopController> controller;
  std::vector<engine::Handle<Object>> frames;

 protected:
  void late_update() override {
    PopController* c = controller.get();
    if (!c) return;
    for (size_t i = 0; i < frames.size() && i < c->popIts.size(); ++i) {
      Object* frame = frames[i].get();
      if (!frame) continue;
      const Object* board = c->popIts[i].get();
      const bool shown = board && board->active_self();
      if (frame->active_self() != shown) frame->set_active(shown);
      if (engine::Transform* card = frame->transform().parent())
        card->set_local_scale(Vec3(shown ? 1.08f : 1.0f, shown ? 1.08f : 1.0f, 1));
    }
  }
};

void build_buttons(Engine& e, Object* canvas, PopController& controller) {
  shell::artwork::ShellArt& kit = e.service<shell::artwork::ShellArt>();
  const size_t count = pop_it::board_designs().size();
  Object* row = ui::node(e, "Board Buttons", canvas);
  const float width = float(count) * kCardSize + float(count - 1) * kCardGap;
  ui::place(row, bottom_centre, Vec2(0, kButtonsY), Vec2(width, kCardSize));
  controller.btn_transform = row;

  auto* look = row->add_component<PopItButtonsLook>();
  look->controller = &controller;
  engine::Handle<PopController> h(&controller);
  for (size_t i = 0; i < count; ++i) {
    engine::Button* b = ui::button(e, "Board Button " + std::to_string(i), row, card_sprite(e, i));
    ui::place(&b->object(), Vec2(0, 0.5f), Vec2(kCardSize * 0.5f + float(i) * (kCardSize + kCardGap), 0),
              Vec2(kCardSize));
    // Child 0: the lock badge.
    engine::UiImage* badge = ui::image(e, "Lock Badge", &b->object(), kit.badge_ad());
    ui::place(&badge->object(), Vec2(1, 1), Vec2(-14, -14), Vec2(66));
    engine::UiImage* frame = ui::image(e, "Selected Frame", &b->object(), selected_frame_sprite(e));
    ui::stretch(&frame->object());
    frame->object().set_active(false);
    look->frames.emplace_back(&frame->object());
    const int index = int(i);
    b->on_click.add_listener([h, index] {
      if (h) h->PopItsSelection(index);
    });
  }
}

// --- Feedback on every press: a puff of silicone-coloured flecks ---

class PopFeedback : public engine::Cloneable<PopFeedback> {
 public:
  engine::Handle<PopController> controller;
  engine::Handle<engine::ParticleSystem> flecks;

 protected:
  void late_update() override {
    PopController* c = controller.get();
    if (!c) return;
    if (c->pop.size() < seen_) seen_ = 0;  // the board was reset
    for (; seen_ < c->pop.size(); ++seen_) {
      const Pop* bubble = c->pop[seen_].get();
      engine::ParticleSystem* ps = flecks.get();
      if (!bubble || !ps) continue;
      ps->transform().set_position(bubble->transform().position() + Vec3(0, 0.12f, 0));
      if (const engine::SkinnedMeshRenderer* r = bubble->s_rend.get(); r && r->shared_material()) {
        const Color tint = r->shared_material()->color;
        ps->start_color = engine::MinMaxColor(art::lighten(tint, 0.15f), art::lighten(tint, 0.6f));
      }
      ps->emit(12);
    }
  }

 private:
  size_t seen_ = 0;
};

engine::ParticleSystem* build_flecks(Engine& e) {
  Object* o = e.create("Press Flecks");
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->looping = false;
  ps->play_on_awake = false;
  ps->rate_over_time = 0;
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
  ps->color_over_lifetime = engine::Gradient::between(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
  return ps;
}

// --- Sound ---

const engine::ClipPtr& pop_clip() {
  static const engine::ClipPtr clip = art::pop_sound({.seed = 21, .pitch = 1.15f, .volume = 0.62f, .name = "popit_pop"});
  return clip;
}

const engine::ClipPtr& success_clip() {
  static const engine::ClipPtr clip = art::chime_sound({.seed = 4, .pitch = 1.1f, .volume = 0.7f, .name = "popit_success"});
  return clip;
}

}  // namespace

void build_pop_it(Engine& e) {
  e.service<engine::Physics3D>();
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  build_camera(e);
  build_lights(e);
  build_table(e);

  Object* root = e.create("PopIts");
  Object* controller_object = e.create("PopController");
  auto* source = controller_object->add_component<engine::AudioSource>();
  source->set_play_on_awake(false);
  auto* controller = controller_object->add_component<PopController>();
  for (size_t i = 0; i < pop_it::board_designs().size(); ++i) controller->popIts.emplace_back(build_board(e, root, i));
  controller->popCout = 0;
  controller->audiosource = source;
  controller->popfx = pop_clip();
  controller->successfx = success_clip();

  Object* canvas = ui::canvas(e, "PopIt Canvas", 0);
  controller->filler = build_wash(e, canvas);
  controller->showCount = build_counter(e, canvas);
  build_buttons(e, canvas, *controller);

  auto* feedback = controller_object->add_component<PopFeedback>();
  feedback->controller = controller;
  feedback->flecks = build_flecks(e);
}

void paint_pop_it_thumbnail(engine::Image& img) {
  const art::Gradient lilac = art::backdrop(art::Backdrop::lilac);
  art::fill_vertical_gradient(img, lilac);
  const float size = float(std::min(img.width, img.height));
  const BoardDesign& d = pop_it::board_designs()[0];
  // A finger's path across the board: these bubbles are already down.
  const auto pressed = [](size_t i) { return i == 5 || i == 6 || i == 11 || i == 12 || i == 13 || i == 17; };
  pop_it::paint_board_picture(img, d, Vec2(float(img.width) * 0.5f, float(img.height) * 0.5f), size * 0.42f / d.extent(),
                              pressed);
}

shell::CatalogueEntry pop_it_entry() {
  shell::CatalogueEntry entry;
  entry.scene = std::string(kPopItScene);
  entry.title = "Pop It";
  entry.paint_thumbnail = paint_pop_it_thumbnail;
  entry.build_scene = build_pop_it;
  return entry;
}

}  // namespace toys
