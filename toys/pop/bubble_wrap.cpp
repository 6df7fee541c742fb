/*
 * Turns touches on a sheet of sprites into pops, with sound, particles, a squash tween and a
 * counter. Each frame, update() casts a ray from the first touch and hands a tagged hit to
 * PopBubble, which swaps the sprite, and that sprite is the only record of the bubble's state.
 * IsControlled gates touch input: start() opens it, the pop that completes a sheet closes it, and
 * the last timed step of StartRenewal opens it again. start() has to collect the renderers before
 * GiveFreshLooks can dress them.
 */
#include "toys/pop/bubble_wrap.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/counter_text.h"
#include "toys/common/touch_input.h"

namespace toys {

namespace {

// The background picture's size in world units at scale 1.
constexpr float kBackgroundWidth = 10.7f;
constexpr float kBackgroundHeight = 19.0f;

}  // namespace

void BubbleWrapPopController::start() {
  ScaleBackground();
  bubble_sp.clear();
  engine::Transform* sheet = popPanrent.get();
  // Counts every child, while bubble_sp takes only those with a SpriteRenderer; the end-of-sheet
  // test in PopBubble relies on each child being a bubble that can be popped.
  popCount = sheet ? int(sheet->child_count()) : 0;
  if (sheet)
    for (engine::Transform* child : sheet->children())
      if (auto* renderer = child->object().get_component<engine::SpriteRenderer>()) bubble_sp.emplace_back(renderer);
  GiveFreshLooks();
  IsControlled = true;
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

void BubbleWrapPopController::ScaleBackground() {
  engine::Object* bg = bg_sp.get();
  engine::Camera* cam = engine::Camera::main(engine());
  if (!bg || !cam) return;
  const engine::Screen& screen = engine().service<engine::Screen>();
  const float size = cam->orthographic_size;
  const float wide = float(screen.width) / float(screen.height > 0 ? screen.height : 1);
  // An orthographic size is half the view's height, hence the factor 2. With size 5 on a 1080x1920
  // screen the view is 5.625 by 10 units, so both scales come to about 0.526; other aspect ratios
  // stretch the picture to fit.
  bg->transform().set_local_scale({2 * size * wide / kBackgroundWidth, 2 * size / kBackgroundHeight, 0});
}

void BubbleWrapPopController::GiveFreshLooks() {
  // Without any looks the sprites stay as they are, so a renewal needs at least one entry here to
  // bring bubbles back.
  if (unpopped_sp.empty()) return;
  for (auto& h : bubble_sp)
    if (engine::SpriteRenderer* bubble = h.get())
      bubble->sprite = unpopped_sp[size_t(engine::Random::range(0, int(unpopped_sp.size())))];
}

void BubbleWrapPopController::update() {
  if (ad_panel_open() || !IsControlled) return;
  const engine::WorldInput& input = scene::touch_input(engine());
  if (input.touch_count() == 0) return;
  const engine::Touch& touch = input.get_touch(0);
  // Accepting moved as well as began lets one slide pop a whole row; a finger resting still does
  // nothing.
  if (touch.phase != engine::TouchPhase::began && touch.phase != engine::TouchPhase::moved) return;
  engine::Camera* cam = engine::Camera::main(engine());
  if (!cam) return;
  // The camera's ray seen in the plane: straight on, it is a pick at the pointer.
  const engine::Ray ray = cam->screen_point_to_ray(touch.position);
  const auto hit = engine().service<engine::Physics2D>().raycast(engine::Vec2(ray.origin), engine::Vec2(ray.direction));
  if (!hit || !hit->collider || !hit->collider->object().compare_tag(kPopTag)) return;
  if (auto* bubble = hit->collider->object().get_component<engine::SpriteRenderer>()) PopBubble(*bubble);
  // Every hit pulses, a bubble popped before included.
  shell::vibrate_if_on(engine());
}

bool BubbleWrapPopController::IsPopped(const engine::SpriteRenderer& bubble) const {
  return bubble.sprite == popped_sp;
}

void BubbleWrapPopController::PopBubble(engine::SpriteRenderer& bubble) {
  // A sliding finger can hit the same bubble on many frames; leaving here keeps index at one count
  // per pop, which the modulo below depends on.
  if (IsPopped(bubble)) return;
  bubble.sprite = popped_sp;
  ++index;
  PlayPop();
  BurstAir(bubble);
  Squash(bubble);
  if (engine::Text* counter = popcounttxt.get()) counter->text = CounterText(index);
  // index keeps running across sheets, so with 30 bubbles this holds at 30, 60, 90. The first test
  // also prevents a modulo by zero.
  if (popCount > 0 && index % popCount == 0) {
    IsControlled = false;
    StartRenewal();
  }
}

std::string BubbleWrapPopController::CounterText(int count) {
  return scene::two_digits(count);
}

void BubbleWrapPopController::PlayPop() {
  engine::AudioSource* source = audiosource.get();
  if (!source || !popclip || !shell::sound_on(engine())) return;
  source->set_pitch(1 + engine::Random::range(-popPitchVariation, popPitchVariation));
  source->play_one_shot(popclip);
}

void BubbleWrapPopController::BurstAir(const engine::SpriteRenderer& bubble) {
  engine::ParticleSystem* air = airParticles.get();
  if (!air || airParticleCount <= 0) return;
  const engine::Vec3 at = bubble.transform().position();
  // Only x and y follow the bubble; the emitter keeps its own z.
  air->transform().set_position({at.x, at.y, air->transform().position().z});
  air->emit(airParticleCount);
}

void BubbleWrapPopController::Squash(engine::SpriteRenderer& bubble) {
  if (popSquash <= 0) return;
  engine::Object& o = bubble.object();
  auto& tweens = engine().service<engine::Tweens>();
  // An older scale tween on this bubble would otherwise go on writing over the squash set next.
  tweens.kill_target(&o);
  // At 0.12 the bubble jumps to 1.12 wide and 0.88 high, then springs to 1, which is taken as its
  // resting scale.
  o.transform().set_local_scale({1 + popSquash, 1 - popSquash, 1});
  tweens.scale(o, engine::Vec3(1), 0.3f).set_ease(engine::Ease::OutElastic);
}

void BubbleWrapPopController::StartRenewal() {
  // Timed from this pop; a later sheet's renewal cannot overlap, as touches stay off until the last step.
  invoke("SuccessClip", kSuccessClipDelay, [this] {
    engine::AudioSource* source = audiosource.get();
    if (!source || !success_Clip || !shell::sound_on(engine())) return;
    // PlayPop leaves its random pitch on this shared source, so it is reset for the chime.
    source->set_pitch(1);
    source->play_one_shot(success_Clip);
  });
  invoke("FreshSheet", kFreshSheetDelay, [this] { GiveFreshLooks(); });
  invoke("ControlBack", kControlBackDelay, [this] { IsControlled = true; });
}

}  // namespace toys
