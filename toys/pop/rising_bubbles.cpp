#include "toys/pop/rising_bubbles.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "shell/gamemanager.h"
#include "shell/sounds_manager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/counter_text.h"

namespace toys {

namespace {

// The pop's sound and the sound manager's pulse: effect 0 of the scene's player.
void play_pop() {
  if (shell::SoundsManager* sm = shell::SoundsManager::SMInstance.get()) sm->PlaySound(0);
}

}  // namespace

// --- BubbleClick ---

void BubbleClick::on_enable() {
  sr = get_component<engine::SpriteRenderer>();
  if (engine::SpriteRenderer* r = sr.get()) r->enabled = true;
  orignanlPos = engine::Vec2(transform().position());
  popped_ = false;
}

void BubbleClick::Remove() {
  engine().service<engine::Tweens>().kill_target(&object());
  if (engine::SpriteRenderer* r = sr.get()) r->enabled = false;
  engine::Vec3 at = transform().position();
  at.y = kRestingY;
  transform().set_position(at);
  resting_ = true;
}

void BubbleClick::Move(engine::Transform& t) {
  endPos = &t;
  resting_ = false;
  popped_ = false;
  if (engine::SpriteRenderer* r = sr.get()) r->enabled = true;
  // The spawner places a copy before it sends it (a fresh one only after its
  // on_enable): its start is where it rises from.
  orignanlPos = engine::Vec2(transform().position());
  // A bubble that reached the top has left the screen: it goes, so a long
  // visit does not pile up bubbles nobody can reach.
  engine()
      .service<engine::Tweens>()
      .move_y(transform(), t.position().y, kRiseSeconds)
      .on_complete([this] { Remove(); });  // the tween goes with the bubble: `this` is live when it ends
}

void BubbleClick::on_pointer_enter(const engine::PointerEvent& /*e*/) {
  if (ad_panel_open() || popped_ || resting_) return;
  popped_ = true;
  engine::Engine& e = engine();
  if (engine::SpriteRenderer* r = sr.get()) r->enabled = false;
  if (const engine::Object* blast = blastSprite.get())
    e.instantiate(*blast, transform().position(), transform().rotation());
  play_pop();
  if (SpawnManager* counter = SpawnManager::instance.get()) counter->Counter();
  shell::vibrate_if_on(e);
  Remove();
}

void BubbleClick::DestroyBubble() {
  if (engine::SpriteRenderer* r = sr.get()) r->enabled = false;
  play_pop();
  if (shell::SoundsManager* sm = shell::SoundsManager::SMInstance.get()) sm->PlayVibrations(0);
  const engine::Handle<BubbleClick> self(this);
  engine().service<engine::Tweens>().delayed_call(kResetAfter, [self] {
    if (self) self->Resetbubble();
  }).set_target(this);
}

// Back where it started, it rises again: the old rise would pull it on from
// where it was.
void BubbleClick::Resetbubble() {
  engine().service<engine::Tweens>().kill_target(&object());
  transform().set_position(engine::Vec3(orignanlPos, 0));
  if (engine::SpriteRenderer* r = sr.get()) r->enabled = true;
  if (engine::Transform* t = endPos.get()) Move(*t);
}

// --- SpawnManager ---

void SpawnManager::awake() {
  if (!instance) instance = this;
}

void SpawnManager::on_destroy() {
  if (instance.get() == this) instance = {};
}

void SpawnManager::start() {
  start_routine(RequestPooled());
}

void SpawnManager::Counter() {
  ++count;
  if (engine::Text* t = countertxt.get()) t->text = scene::two_digits(count);
}

// Until the pool has been filled it holds no list for a template: such a
// request is skipped without a word, not logged once a second.
engine::Routine SpawnManager::RequestPooled() {
  co_await engine::WaitSeconds{kFirstRequestAt};
  for (;;) {
    if (kit::ObjectPooling* pool = objectPooler.get()) {
      const size_t n = std::min(pool->prefabs.size(), size_t(kRequestedTemplates));
      for (size_t i = 0; i < n; ++i) {
        const engine::Object* prefab = pool->prefabs[i].get();
        if (prefab && pool->pool_of(prefab)) pool->UsePooledObject(prefab);
      }
    }
    co_await engine::WaitSeconds{kRequestEvery};
  }
}

// --- BubbleHandler ---

void BubbleHandler::start() {
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

}  // namespace toys
