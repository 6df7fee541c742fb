// The candy needle scene: a honeycomb candy in a round tin on a gingham
// cloth, a pin-headed needle resting beside it, a next button, the shape
// cards above the banner strip and a hint. Each candy is a template: its
// segments and its shape, their trace zones and where they slide when they
// break. The editor-set values of the toy live here.
#include "toys/cut/candy_needle_scene.h"

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics2d/colliders2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui.h"
#include "kit/loop_voice.h"
#include "shell/ui_build.h"
#include "toys/common/hint.h"
#include "toys/common/item_row.h"
#include "toys/common/scene_objects.h"
#include "toys/cut/candy_needle.h"
#include "toys/cut/candy_needle_art.h"
#include "toys/cut/candy_needle_looks.h"

namespace toys {

namespace {

namespace ui = shell::ui;
namespace ca = candy_art;
using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

// --- Layout, in world units (one unit is one reference pixel; y up from the bottom edge) ---
constexpr Vec3 kCandyAt{540, 1060, 0};
constexpr Vec3 kSpawnAt{540, 2500, 0};  // above the screen
constexpr Vec3 kNeedleRest{600, 585, 0};
// The UI, in the 1080 x 1920 reference, origin at the bottom left.
constexpr scene::ItemRowLayout kCards{
    .y = 300, .card = {160, 160}, .step = 190, .face_inset = scene::card_image_inset(160, 150)};
constexpr Vec2 kNextAt{920, 560};

engine::Camera& build_camera(Engine& e) {
  engine::Camera* c = scene::orthographic_camera(e, 960, engine::rgb(0xFFF4E6), {540, 960, -10});
  c->near_clip = 0.1f;
  c->far_clip = 100;
  return *c;
}

Object* point(Engine& e, const char* name, Vec3 at, Object* parent = nullptr) {
  Object* o = e.create(name, parent ? &parent->transform() : nullptr);
  o->transform().set_local_position(at);
  return o;
}

void zone(Engine& e, Object* part, Vec2 at_in_part) {
  Object* z = point(e, "Zone", {at_in_part.x, at_in_part.y, 0}, part);
  auto* c = z->add_component<engine::CircleCollider2D>();
  c->set_radius(ca::kZoneRadius);
  c->set_is_trigger(true);
}

// One candy template: its outline, its segments and its shape, each part
// with its zones as children and a point to slide to.
Object* build_candy(Engine& e, int shape) {
  const ca::CandyLayout& l = ca::layout(shape);
  Object* root = e.create_template("Candy " + ca::shapes()[size_t(shape)].name);
  auto* candy = root->add_component<Candy>();
  auto* src = root->add_component<engine::AudioSource>();
  src->set_play_on_awake(false);
  candy->audiosource = src;
  candy->breakSfx = ca::sounds().snap;
  candy->congretsFx = ca::sounds().cheer;
  candy->totalBreakCount = int(l.pieces.size());

  for (size_t i = 0; i < l.pieces.size(); ++i) {
    const ca::CandyPartLayout& p = l.pieces[i];
    engine::SpriteRenderer* r =
        scene::sprite_object(e, "Piece " + std::to_string(i), root, ca::piece_sprite(e, shape, int(i)),
                             {p.centre.x, p.centre.y, 0}, {.order = 1});
    auto* piece = r->object().add_component<CandyPiece>();
    piece->_candy = candy;
    piece->outer = point(e, "Outer", {p.away.x, p.away.y, 0}, root);
    for (const Vec2 z : p.zones) {
      zone(e, &r->object(), z - p.centre);
      r->object().transform().children().back()->object().add_component<Collide>();
    }
  }
  const ca::CandyPartLayout& in = l.inner;
  engine::SpriteRenderer* r =
      scene::sprite_object(e, "Inner", root, ca::inner_sprite(e, shape), {in.centre.x, in.centre.y, 0}, {.order = 1});
  auto* inner = r->object().add_component<CandyInner>();
  inner->_candy = candy;
  inner->outer = point(e, "Inner Outer", {in.away.x, in.away.y, 0}, root);
  for (const Vec2 z : in.zones) {
    zone(e, &r->object(), z - in.centre);
    r->object().transform().children().back()->object().add_component<CandyInnerPart>();
  }
  candy->outline =
      &scene::sprite_object(e, "Outline", root, ca::outline_sprite(e, shape), {0, 0, 0}, {.order = 3})->object();
  return root;
}

// The needle: a pin whose point carries a small trigger tagged "Needle".
NeedleDrag* build_needle(Engine& e) {
  Object* carrier = point(e, "Needle Parent", kNeedleRest);
  carrier->set_tag(kNeedleTag);
  auto* body = carrier->add_component<engine::Rigidbody2D>();
  body->set_body_type(engine::BodyType2D::kinematic);
  auto* tip = carrier->add_component<engine::CircleCollider2D>();
  tip->set_radius(ca::kNeedleRadius);
  tip->set_is_trigger(true);
  scene::sprite_object(e, "Needle", carrier, ca::needle_sprite(e), {0, 0, -1}, {.order = 10});

  Object* o = e.create("NeedleDrag");
  auto* scratch = o->add_component<engine::AudioSource>();
  scratch->set_clip(ca::sounds().scratch);
  scratch->set_loop(true);
  scratch->set_volume(0);
  scratch->set_play_on_awake(true);
  // Silent while "Sound" is off, whatever volume the scratch was left at.
  kit::LoopVoice::guard(*scratch);
  auto* drag = o->add_component<NeedleDrag>();
  drag->needleParent = carrier;
  drag->bolt_fx = scratch;
  return drag;
}

engine::ParticleSystem* build_confetti(Engine& e) {
  Object* o = point(e, "End Fx", {kCandyAt.x, kCandyAt.y + 80, -2});
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->looping = false;
  ps->duration = 1.6f;
  ps->rate_over_time = 0;
  ps->bursts = {{.time = 0, .count = {90}}, {.time = 0.25f, .count = {50}}};
  ps->start_lifetime = {1.0f, 1.6f};
  ps->start_speed = {600, 1300};
  ps->start_size = {18, 34};
  ps->start_rotation = {0, 360};
  ps->angular_velocity = {-400, 400};
  ps->start_color = engine::MinMaxColor(engine::rgb(0xFF5A7A), engine::rgb(0x38B6FF));
  ps->shape.type = engine::ParticleShape::cone;
  ps->shape.angle = 50;
  ps->shape.rotation = {-90, 0, 0};
  ps->gravity_modifier = 110;
  ps->drag = 1.2f;
  ps->simulation_space = engine::SimulationSpace::world;
  ps->sorting_order = 20;
  ps->max_particles = 200;
  ps->texture = ca::confetti_texture(e);
  // It hides itself when its bursts are done, so the next completion plays it again.
  ps->stop_action = engine::ParticleStopAction::disable;
  o->set_active(false);
  return ps;
}

engine::ParticleSystem* build_crumbs(Engine& e) {
  auto* ps = point(e, "Crumbs", {kCandyAt.x, kCandyAt.y, -1})->add_component<engine::ParticleSystem>();
  ps->looping = true;
  ps->rate_over_time = 0;
  ps->start_lifetime = {0.3f, 0.7f};
  ps->start_speed = {120, 380};
  ps->start_size = {8, 18};
  ps->start_rotation = {0, 360};
  ps->shape.type = engine::ParticleShape::circle;
  ps->shape.radius = 10;
  ps->gravity_modifier = 60;
  ps->simulation_space = engine::SimulationSpace::world;
  ps->sorting_order = 6;
  ps->max_particles = 120;
  ps->texture = ca::crumb_texture(e);
  return ps;
}

// The shape cards: child 0 of each is its highlight (the ring), child 1 its lock badge.
void build_cards(Engine& e, Object* canvas, SquidGameController& c) {
  const engine::Handle<SquidGameController> h(&c);
  scene::ItemRowSpec row;
  row.name = "Candy Buttons";
  row.prefix = kCandyPrefix;
  row.count = int(ca::shapes().size());
  row.layout = kCards;
  row.card = [&e](int i) {
    return scene::ItemCard{.face = ca::card_face(e), .picture = ca::card_picture(e, i), .picture_size = Vec2(116)};
  };
  row.on_pick = [h](int i) {
    if (h) h->SelectTheCandy(i);
  };
  row.current = [h] { return h ? h->currentIndex : -1; };
  for (Object* b : scene::build_item_row(e, canvas, row).buttons) {
    if (engine::Transform* ring = b->transform().find("Selected")) ring->set_sibling_index(0);
    if (engine::Transform* picture = b->transform().find("Picture"))
      picture->set_sibling_index(int(b->transform().child_count()) - 1);
    c.selection.emplace_back(b);
  }
}

}  // namespace

void build_candy_needle(Engine& e) {
  e.service<engine::Physics2D>();
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  build_camera(e);
  Object* cloth =
      &scene::sprite_object(e, "Background", nullptr, ca::tablecloth_sprite(e), {540, 960, 20}, {.order = -20})
           ->object();
  Object* tin =
      &scene::sprite_object(e, "Tin", nullptr, ca::tin_sprite(e), {kCandyAt.x, kCandyAt.y, 5}, {.order = -5})->object();
  // What the needle's ray lands on.
  tin->add_component<engine::CircleCollider2D>()->set_radius(460);

  auto* c = e.create("SquidGameController")->add_component<SquidGameController>();
  for (int i = 0; i < int(ca::shapes().size()); ++i) c->Candies.emplace_back(build_candy(e, i));
  c->selectionIndex = 0;
  c->SpawnPOint = point(e, "Spawn Point", kSpawnAt);
  c->spanwMidPOint = point(e, "Spawn Mid Point", kCandyAt);
  c->OutPoint = point(e, "Out Point", kNeedleRest);
  c->bg = cloth;
  c->endFx = &build_confetti(e)->object();
  NeedleDrag* needle = build_needle(e);

  // The UI.
  Object* canvas = ui::canvas(e, "Candy Canvas", 0);
  engine::Button* next = ui::button(e, "Next Button", canvas, ca::next_button_sprite(e));
  ui::place(&next->object(), {0, 0}, kNextAt, Vec2(140));
  const engine::Handle<SquidGameController> h(c);
  next->on_click.add_listener([h] {
    if (h) h->Next();
  });
  c->nextBtn = &next->object();
  build_cards(e, canvas, *c);
  scene::HintSpec hint;
  hint.text = "trace the shape with the needle";
  hint.size = 48;
  hint.anchor = {0.5f, 1};
  hint.at = {0, -330};
  hint.box = {900, 80};
  const engine::Handle<NeedleDrag> hn(needle);
  scene::build_fading_hint(e, canvas, hint, [hn] { return hn && hn->isLoop; });

  // Its looks.
  auto* crumbs = c->object().add_component<CandyBreakCrumbs>();
  crumbs->controller = c;
  crumbs->needle = needle;
  crumbs->crumbs = build_crumbs(e);
}

shell::CatalogueEntry candy_needle_entry() {
  return {.scene = std::string(kCandyNeedleScene),
          .title = "Candy Needle",
          .paint_thumbnail = candy_art::paint_thumbnail,
          .build_scene = build_candy_needle};
}

}  // namespace toys
