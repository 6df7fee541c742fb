/*
 * Carries a touch through to a burst, a count and a refill. BalloonDestroyer casts from the finger
 * into the 2D physics world and bursts the balloon it hits; the balloon reports to the spawner
 * through the static instance; the spawner counts it and may start a delayed routine that fills
 * the empty places. The burst flag ties these together: it stops a second count, and it makes a
 * place count as empty while the spent balloon still exists.
 */
#include "toys/pop/balloon_pop.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/touch_input.h"

namespace toys {

// --- BalloonClick ---

void BalloonClick::awake() {
  if (!sr) sr = get_component<engine::SpriteRenderer>();
}

void BalloonClick::DestroyBalloon() {
  if (burst_) return;
  // Set before checkBalloons() runs, because standing() must already leave this balloon out for
  // the last one to be noticed.
  burst_ = true;
  if (auto* collider = get_component<engine::Collider2D>()) collider->set_enabled(false);
  if (engine::SpriteRenderer* r = sr.get()) r->enabled = false;
  if (engine::Object* blast = blastSprite.get()) blast->set_active(true);
  if (BalloonSpawner::instance) BalloonSpawner::instance->checkBalloons();
  shell::vibrate_if_on(engine());
  engine().destroy(&object(), kRemoveAfter);
}

void BalloonClick::Resetbubble() {
  if (engine::SpriteRenderer* r = sr.get()) r->enabled = true;
  if (engine::Object* blast = blastSprite.get()) blast->set_active(false);
}

// --- BalloonSpawner ---

BalloonSpawner* BalloonSpawner::instance = nullptr;

void BalloonSpawner::awake() {
  instance = this;
}

void BalloonSpawner::on_destroy() {
  // A later spawner may have taken over the pointer, and then it must stay.
  if (instance == this) instance = nullptr;
}

void BalloonSpawner::start() {
  if (engine::Text* t = MarksText.get()) t->text = std::to_string(Marks);
  SpawnObjects();
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

int BalloonSpawner::standing() const {
  int n = 0;
  for (const auto& h : placed_)
    if (const BalloonClick* b = h.get(); b && !b->burst()) ++n;
  return n;
}

void BalloonSpawner::SpawnObjects() {
  // Resizing keeps the existing entries, so balloons still standing stay matched to their places.
  placed_.resize(spawnPositions.size());
  std::vector<const engine::Object*> templates;
  for (const auto& t : objectsToSpawn)
    if (const engine::Object* o = t.get()) templates.push_back(o);
  if (templates.empty()) return;
  engine::Transform* parent = balloonRoot ? &balloonRoot->transform() : nullptr;
  for (size_t i = 0; i < spawnPositions.size(); ++i) {
    const engine::Object* place = spawnPositions[i].get();
    if (const BalloonClick* b = placed_[i].get(); !place || (b && !b->burst())) continue;
    const engine::Object& pick = *templates[size_t(engine::Random::range(0, int(templates.size())))];
    engine::Object* copy = engine().instantiate(pick, place->transform().position(), engine::Quat(1, 0, 0, 0), parent);
    // Each template needs a BalloonClick on its root; without one the entry stays empty and the
    // place counts as free for the next set.
    placed_[i] = copy->get_component<BalloonClick>();
  }
}

void BalloonSpawner::checkBalloons() {
  ++droppedBubbles;
  if (engine::Text* t = MarksText.get()) t->text = std::to_string(droppedBubbles);
  // Every twelfth burst brings a set; so does the last balloon gone, so a
  // sky of fewer than twelve places never runs dry.
  const bool twelfth = droppedBubbles > 0 && droppedBubbles % kSetEvery == 0;
  // With twelve places the twelfth burst meets both conditions but orders one set. With seven, the
  // seventh burst empties the sky and orders one, and the twelfth orders another that fills the
  // gaps. The sets_due_ test keeps an empty sky from ordering again while a set is on its way.
  if (twelfth || (standing() == 0 && sets_due_ == 0)) {
    ++sets_due_;
    start_routine(SpawnLater());
  }
}

engine::Routine BalloonSpawner::SpawnLater() {
  // This outlasts kRemoveAfter: the balloon whose burst ordered the set goes at 0.5 s and the set
  // comes at 0.7 s.
  co_await engine::WaitSeconds{kSetDelay};
  --sets_due_;
  SpawnObjects();
}

// --- BalloonDestroyer ---

void BalloonDestroyer::update() {
  if (ad_panel_open()) return;
  engine::Engine& e = engine();
  const engine::WorldInput& input = scene::touch_input(e);
  if (input.touch_count() == 0) return;
  const engine::Touch& touch = input.get_touch(0);
  if (touch.phase == engine::TouchPhase::ended || touch.phase == engine::TouchPhase::canceled) {
    isPressed = false;
    return;
  }
  // A finger resting still bursts nothing, so a balloon that appears under it stays until the
  // finger moves.
  if (touch.phase != engine::TouchPhase::began && touch.phase != engine::TouchPhase::moved) return;
  isPressed = true;
  engine::Camera* cam = engine::Camera::main(e);
  if (!cam) return;
  const engine::Ray ray = cam->screen_point_to_ray(touch.position);
  // Only x and y are kept; for a camera looking straight along z the direction becomes zero,
  // leaving just the point under the finger to test.
  const auto hit = e.service<engine::Physics2D>().raycast(engine::Vec2(ray.origin), engine::Vec2(ray.direction));
  if (!hit || !hit->collider || !hit->collider->object().compare_tag(kBalloonTag)) return;
  BalloonClick* balloon = hit->collider->object().get_component<BalloonClick>();
  if (!balloon || balloon->burst()) return;
  hit->collider->set_enabled(false);
  balloon->DestroyBalloon();
  shell::vibrate_if_on(e);
  engine::AudioSource* source = audiosource.get();
  if (source && !ballonfx.empty() && shell::sound_on(e))
    source->play_one_shot(ballonfx[size_t(engine::Random::range(0, int(ballonfx.size())))]);
}

}  // namespace toys
