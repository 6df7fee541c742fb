// The puzzle pop scene: on a starry lilac backdrop, per stage an alien
// holding the empty frame of a square pop-it, and under it a tray of the
// four quarter pieces. An orthographic camera, sprites and 2D colliders:
// the pieces on a layer of their own for the pointer, the slots as
// triggers, one circle per bubble of each assembled board.
#include "toys/pop/puzzle_pop_scene.h"

#include <algorithm>
#include <array>
#include <string>

#include "art/pop_domes.h"
#include "art/sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/colliders2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/pointer_dispatch2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/ui.h"
#include "shell/ui_build.h"
#include "toys/common/pop_board_ui.h"
#include "toys/common/scene_objects.h"
#include "toys/pop/puzzle_pop.h"
#include "toys/pop/puzzle_pop_art.h"
#include "toys/pop/puzzle_pop_looks.h"

namespace toys {

namespace {

using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
namespace art_pp = puzzle_pop;

// --- Layout, in world units (the reference screen is 10.8 x 19.2) ---
constexpr float kReferenceHalfHeight = 9.6f;
constexpr float kFitHalfWidth = 5.4f;
constexpr Vec3 kBoardAt{0, -0.8f, 0};  // in its stage
constexpr Vec3 kAlienAt{0, 4.1f, 0};   // from the board
constexpr Vec3 kTrayAt{0, -6.6f, 0};
constexpr float kTraySpacing = 2.45f;
// A piece in the tray is this share of its size in the board; held, it grows to full size.
constexpr float kTrayScale = 100 / PuzzlePopDrag::kHeldScale;
// The share of a quarter a held piece's centre must come into to snap.
constexpr float kSnapShare = 0.35f;
constexpr Vec3 kHandAt{1.1f, -1.8f, 0};  // from the board: over a bubble of the lower right
constexpr int kPieceLayer = 8;
// The UI, in the 1080 x 1920 reference.
constexpr float kCounterFromTop = 170;
constexpr Vec2 kRetryAt{540, 520}, kRetrySize{300, 300};

// Draw order, back to front.
constexpr int kBackdropOrder = -10, kAlienOrder = 5, kFrameOrder = 10, kSlotOrder = 20, kShineOrder = 30,
              kPressedOrder = 31, kTrayOrder = 40, kHitOrder = 65, kHandOrder = 60, kConfettiOrder = 70;

// Where each stage's pieces lie in the tray, shuffled so no piece sits under its slot.
constexpr std::array<std::array<int, 4>, 4> kTrayOrderOf = {{{3, 0, 2, 1}, {1, 3, 0, 2}, {2, 0, 3, 1}, {3, 2, 1, 0}}};

std::string piece_name(int q) {
  return "Piece " + std::to_string(q);
}

// The assembled pop-it of `stage` on `board`: its glow and a bubble per dome,
// each a circle collider and its pressed picture, hidden until popped.
Object* build_popit(Engine& e, Object* board, int stage, int* bubbles) {
  Object* popit = &scene::sprite_object(e, "PuzzlePopActive " + std::to_string(stage), board,
                                        art_pp::shine_sprite(e), Vec3(0), {.order = kShineOrder})
                       ->object();
  const float r = art_pp::dome_radius(stage);
  int n = 0;
  for (int q = 0; q < 4; ++q) {
    const engine::SpritePtr pressed = art_pp::pressed_dome_sprite(e, stage, q);
    for (Vec2 d : art_pp::quarter_domes(stage)) {
      auto* look = scene::sprite_object(e, "Bubble " + std::to_string(n), popit, pressed,
                                        Vec3(art_pp::quarter_centre(q) + d, 0), {.order = kPressedOrder});
      look->enabled = false;
      look->object().set_tag(kPuzzleBubbleTag);
      look->object().add_component<engine::CircleCollider2D>()->set_radius(r);
      ++n;
    }
  }
  *bubbles = n;
  popit->set_active(false);
  return popit;
}

// A stage: the alien and the frame it holds, with the four slots.
Object* build_stage(Engine& e, int stage, PuzzlePopManager& manager) {
  Object* root = e.create("Alien " + std::to_string(stage));
  root->transform().set_local_position(Vec3(stage == 0 ? 0 : PuzzlePopManager::kSlideInFromX, 0, 0));
  Object* board = &scene::sprite_object(e, "Board", root, art_pp::frame_sprite(e, stage), kBoardAt,
                                        {.order = kFrameOrder})
                       ->object();
  scene::sprite_object(e, "Character", board, art_pp::alien_sprite(e, stage), kAlienAt, {.order = kAlienOrder});
  const float quarter = art_pp::kBoardHalf;
  for (int q = 0; q < 4; ++q) {
    auto* filled = scene::sprite_object(e, piece_name(q), board, art_pp::piece_sprite(e, stage, q),
                                        Vec3(art_pp::quarter_centre(q), 0), {.order = kSlotOrder});
    filled->enabled = false;
    Object& slot = filled->object();
    auto* trigger = slot.add_component<engine::BoxCollider2D>();
    trigger->set_size(Vec2(quarter * kSnapShare));
    trigger->set_is_trigger(true);
    auto* script = slot.add_component<PuzzlePopitScript>();
    script->SpriteRenderer = filled;
    script->BoxCollider2D = trigger;
    script->PuzzlePopManager = &manager;
  }
  int bubbles = 0;
  manager.puzzlePopActive.emplace_back(build_popit(e, board, stage, &bubbles));
  // The pops that finish a stage are its bubbles, counted as they are made.
  manager.countPopPiece.push_back(bubbles);
  root->set_active(stage == 0);
  return root;
}

// A stage's tray: a paper shelf and its four pieces, shuffled.
Object* build_tray(Engine& e, int stage) {
  Object* tray = &scene::sprite_object(e, "Tray " + std::to_string(stage), nullptr, art_pp::tray_sprite(e), kTrayAt,
                                       {.order = kTrayOrder})
                      ->object();
  for (int slot = 0; slot < 4; ++slot) {
    const int q = kTrayOrderOf[size_t(stage)][size_t(slot)];
    auto* r = scene::sprite_object(e, piece_name(q), tray, art_pp::piece_sprite(e, stage, q),
                                   Vec3(kTraySpacing * (float(slot) - 1.5f), 0, 0),
                                   {.order = PuzzlePopDrag::kRestOrder});
    Object& piece = r->object();
    piece.set_layer(kPieceLayer);
    piece.transform().set_local_scale(Vec3(kTrayScale, kTrayScale, 1));
    piece.add_component<engine::Rigidbody2D>()->set_body_type(engine::BodyType2D::kinematic);
    piece.add_component<engine::BoxCollider2D>()->set_size(Vec2(art_pp::kBoardHalf * 0.9f));
    auto* drag = piece.add_component<PuzzlePopDrag>();
    drag->tray_scale = kTrayScale;
    drag->old_position = piece.transform().position();
  }
  tray->set_active(stage == 0);
  return tray;
}

engine::ParticleSystem* build_confetti(Engine& e) {
  Object* o = e.create("Confetti");
  o->transform().set_local_position(Vec3(0, 1.5f, 0));
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->looping = false;
  ps->duration = 1.6f;
  ps->rate_over_time = 0;
  ps->bursts = {{.time = 0, .count = {110}}, {.time = 0.2f, .count = {60}}};
  ps->start_lifetime = {1.2f, 1.8f};
  ps->start_speed = {7, 15};
  ps->start_size = {0.18f, 0.34f};
  ps->start_rotation = {0, 360};
  ps->angular_velocity = {-400, 400};
  ps->start_color = engine::MinMaxColor(engine::rgb(0xFF5A9A), engine::rgb(0x3AC6FF));
  ps->shape.type = engine::ParticleShape::cone;
  ps->shape.angle = 55;
  ps->shape.rotation = {-90, 0, 0};
  ps->gravity_modifier = 1.4f;
  ps->drag = 1.4f;
  ps->simulation_space = engine::SimulationSpace::world;
  ps->sorting_order = kConfettiOrder;
  ps->max_particles = 240;
  ps->texture = art_pp::confetti_texture(e);
  ps->stop_action = engine::ParticleStopAction::disable;
  o->set_active(false);
  return ps;
}

engine::ParticleSystem* build_pop_burst(Engine& e) {
  auto* ps = e.create("Pop Burst")->add_component<engine::ParticleSystem>();
  ps->looping = false;
  ps->duration = 0.4f;
  ps->rate_over_time = 0;
  ps->bursts = {{.time = 0, .count = {10}}};
  ps->start_lifetime = {0.25f, 0.4f};
  ps->start_speed = {2.5f, 5};
  ps->start_size = {0.1f, 0.22f};
  ps->start_color = engine::MinMaxColor(engine::rgb(0xFFFFFF), engine::rgb(0xFFE98A));
  ps->shape.type = engine::ParticleShape::circle;
  ps->shape.radius = 0.2f;
  ps->drag = 3;
  ps->simulation_space = engine::SimulationSpace::world;
  ps->sorting_order = kHitOrder;
  ps->max_particles = 60;
  ps->texture = art_pp::fleck_texture(e);
  return ps;
}

}  // namespace

void build_puzzle_pop(Engine& e) {
  e.service<engine::Physics2D>();
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  e.service<engine::PointerEvents2D>().set_layer_mask(1u << kPieceLayer);
  const float aspect = e.service<engine::Screen>().aspect();
  const float half_height = std::max(kReferenceHalfHeight, kFitHalfWidth / std::max(aspect, 0.1f));
  scene::orthographic_camera(e, half_height, engine::rgb(0xD8C8F0));
  scene::sprite_object(e, "Backdrop", nullptr, art_pp::backdrop_sprite(e), Vec3(0, 0, 1), {.order = kBackdropOrder});

  Object* controller = e.create("PuzzlePopManager");
  auto* source = controller->add_component<engine::AudioSource>();
  source->set_play_on_awake(false);
  Object* confetti_voice = e.create("Confetti Voice");
  auto* cheer = confetti_voice->add_component<engine::AudioSource>();
  cheer->set_play_on_awake(false);
  cheer->set_clip(art::whoosh_sound({.seed = 41, .volume = 0.5f, .name = "puzzle_pop_confetti"}));
  auto* m = controller->add_component<PuzzlePopManager>();
  m->PopSource = source;
  m->confetsorce = cheer;
  m->clip = art::pop_dome_clips().front();
  m->successClip = art::pop_success_clip();
  m->snatchclip = art::thud_sound({.seed = 42, .volume = 0.7f, .name = "puzzle_pop_snap"});
  m->shineClip = art::chime_sound({.seed = 43, .volume = 0.5f, .name = "puzzle_pop_shine"});
  m->pickClip = art::click_sound({.seed = 44, .volume = 0.5f, .name = "puzzle_pop_pick"});

  for (int stage = 0; stage < PuzzlePopManager::kStages; ++stage) {
    m->Alien.emplace_back(build_stage(e, stage, *m));
    m->uiParts.emplace_back(build_tray(e, stage));
  }
  auto* hand = scene::sprite_object(e, "Hand", nullptr, art_pp::hand_sprite(e), kBoardAt + kHandAt,
                                    {.order = kHandOrder});
  hand->object().add_component<HandBob>();
  hand->object().set_active(false);
  m->hand = &hand->object();
  m->hitPart = build_pop_burst(e);
  m->confetty = build_confetti(e);

  // The UI: the counter and the retry button.
  Object* canvas = shell::ui::canvas(e, "PuzzlePop Canvas", 0);
  auto* counter = controller->add_component<PuzzlePopCounter>();
  counter->manager = m;
  counter->counter = scene::pop_counter(e, canvas, kCounterFromTop);
  engine::Button* retry = shell::ui::button(e, "Retry", canvas, art_pp::retry_sprite(e));
  shell::ui::place(&retry->object(), {0, 0}, kRetryAt, kRetrySize);
  const engine::Handle<PuzzlePopManager> h(m);
  retry->on_click.add_listener([h] {
    if (h) h->Retry();
  });
  retry->object().set_active(false);
  m->retry = &retry->object();
}

shell::CatalogueEntry puzzle_pop_entry() {
  return {.scene = std::string(kPuzzlePopScene),
          .title = "Puzzle Pop",
          .paint_thumbnail = art_pp::paint_thumbnail,
          .build_scene = build_puzzle_pop};
}

}  // namespace toys
