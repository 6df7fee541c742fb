/*
 * Runs the carpet cleaning round as a chain of callbacks. A swipe makes CarpetManager::tap()
 * enable the rug's RugUnroll; CarpAnimEvent::done() then leads through AnimaDone() and
 * delayDone(), which fills the dirt masks, to InitStart(), which brings in a tool and listens to
 * its layer. PaintProgress() marks that tool done and advances toolNum, but the tool leaves on
 * release, when CarpetDrag::forUpMouse() calls go_home(). The end of that trip calls InitStart()
 * for the next tool, or endDone() once toolNum has reached 4. The two classes share toolNum,
 * selectCarpet and each tool's isDone and is_dragable flags, so the order in which these change
 * matters.
 */
#include "toys/clean/carpet_cleaning.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/world_input.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/colliders2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "kit/erase_mask.h"
#include "shell/gamemanager.h"
#include "shell/my_vibrator.h"
#include "shell/switches.h"
#include "toys/clean/carpet_cleaning_looks.h"
#include "toys/common/ad_panel.h"
#include "toys/common/touch_input.h"

namespace toys {

namespace {

// Where the rugs wait off screen, and where they leave to.
constexpr float kOffRight = 17, kOffLeft = -17;
constexpr float kLongSwipe = 500, kShortSwipe = 250;  // screen pixels

// An empty handle makes these helpers do nothing, so tools with different sets of effects can
// share the same press and release code.
void show_renderer(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get())
    if (auto* r = obj->get_component<engine::Renderer>()) r->enabled = on;
}
void show_renderer(const engine::Handle<engine::ParticleSystem>& ps, bool on) {
  if (engine::ParticleSystem* p = ps.get()) p->enabled = on;
}
void set_active(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->set_active(on);
}
void play(const engine::Handle<engine::ParticleSystem>& ps) {
  if (engine::ParticleSystem* p = ps.get()) p->play();
}
void stop(const engine::Handle<engine::ParticleSystem>& ps) {
  if (engine::ParticleSystem* p = ps.get()) p->stop();
}

}  // namespace

// --- The manager ---

void CarpetManager::start() {
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
  slide_in(0);
}

// The layers' reporters hold this manager's handler: it leaves with the manager.
void CarpetManager::on_destroy() {
  for (Carpets& c : carpet)
    for (auto& p : c._EaraseProgress)
      if (p) p->DetachOnProgress(*this);
}

// Brings a rug to local x = 0. The roll's box, the hint hand and the tools' isDone flags change on
// arrival, not before, so a swipe cannot use carpBox while the rug is still moving. The callback
// holds a handle and does nothing if the manager has gone by then.
void CarpetManager::slide_in(int rug) {
  if (rug < 0 || rug >= int(carpet.size())) return;
  engine::Object* carp = carpet[size_t(rug)].Carp.get();
  if (!carp) return;
  const engine::Handle<CarpetManager> self(this);
  auto t = engine().service<engine::Tweens>().local_move_x(carp, 0, kSlide).set_ease(engine::Ease::OutQuad);
  if (rug > 0) t.set_delay(kSlideDelay);
  t.on_complete([self, rug] {
    CarpetManager* m = self.get();
    if (!m) return;
    Carpets& c = m->carpet[size_t(rug)];
    if (auto* box = c.carpBox.get()) box->set_enabled(true);
    if (size_t(rug) < m->hand.size()) set_active(m->hand[size_t(rug)], true);
    for (auto& tool : c.tools)
      if (tool)
        if (auto* d = tool->get_component<CarpetDrag>()) d->isDone = false;
  });
}

void CarpetManager::update() {
  const engine::WorldInput& in = scene::touch_input(engine());
  if (in.touch_count() == 0) return;
  const engine::Touch& t = in.get_touch(0);
  if (t.phase == engine::TouchPhase::began) {
    startPos = t.position;
  } else if (t.phase == engine::TouchPhase::moved) {
    // A long swipe counts while the finger is still down. Later move reports of the same gesture
    // get here again; tap() switches carpBox off after a hit so that the roll is not opened twice.
    if (glm::distance(t.position, startPos) >= kLongSwipe) tap(startPos);
  } else if (t.phase == engine::TouchPhase::ended || t.phase == engine::TouchPhase::canceled) {
    endPos = t.position;
    // A swipe of 300 pixels does nothing while moving and counts here on release. The distance is
    // the straight line from start to end, so a path that returns to its start does not count.
    if (glm::distance(endPos, startPos) >= kShortSwipe) tap(startPos);
  }
}

// Tests the point where the swipe began, not its path or direction.
void CarpetManager::tap(engine::Vec2 pos) {
  if (ad_panel_open()) return;
  engine::Camera* cam = engine::Camera::main(engine());
  if (!cam) return;
  // The depth passed is the camera's distance to the plane z = 0: a camera at z = -10 gives 10.
  const engine::Vec3 world = cam->screen_to_world(engine::Vec3(pos, -cam->transform().position().z));
  engine::Collider2D* hit = engine().service<engine::Physics2D>().overlap_point(glm::vec2(world));
  // The roll is recognised by "Roll" in its object's name, so renaming that object stops the rug
  // from opening.
  if (!hit || hit->object().name().find("Roll") == std::string::npos) return;
  play(CarpetOpenParticle);
  if (auto* unroll = hit->object().get_component<RugUnroll>()) unroll->set_enabled(true);
  for (auto& h : hand) set_active(h, false);
  if (auto* box = current().carpBox.get()) box->set_enabled(false);
  playOneClip(0);
}

// The flag stays set until delayDone() clears it, about a second later.
void CarpetManager::AnimaDone() {
  if (unrolling_) return;  // one unrolling, one set of layers
  unrolling_ = true;
  if (auto* cover = current().hideCover.get()) cover->enabled = true;
  start_routine(delayDone());
}

engine::Routine CarpetManager::delayDone() {
  // The rug's index is kept across the waits, so the whole routine works on the rug it began with.
  const int rug = selectCarpet;
  for (auto& m : carpet[size_t(rug)].eraseMaskmanger)
    if (m) m->object().set_active(true);
  co_await engine::WaitSeconds{0.01f};
  Carpets& c = carpet[size_t(rug)];
  // The cover hides the layers from their activation until now. No wait separates hiding it from
  // filling the masks, so both happen in one step.
  if (auto* cover = c.hideCover.get()) cover->enabled = false;
  for (auto& m : c.eraseMaskmanger)
    if (m) m->FillInstantly();
  co_await engine::WaitSeconds{1.0f};
  unrolling_ = false;
  InitStart();
}

// Needs toolNum and selectCarpet to name the tool that is next. The tool becomes draggable when
// its half-second move ends, so a drag cannot compete with the tween.
void CarpetManager::InitStart() {
  if (toolNum < 0 || toolNum >= kCarpetTools) return;
  Carpets& c = current();
  engine::Object* tool = c.tools[size_t(toolNum)].get();
  if (!tool) return;
  auto* drag = tool->get_component<CarpetDrag>();
  if (drag) drag->startPos = tool->transform().position();  // home is where it left from
  const engine::Handle<CarpetDrag> hd(drag);
  engine()
      .service<engine::Tweens>()
      .local_move(tool, c.toolPos[size_t(toolNum)], kToolIn)
      .set_ease(engine::Ease::OutBack)
      .on_complete([hd] {
        if (hd) hd->is_dragable = true;
      });
  // Attaching again for the same layer replaces the handler: never two calls.
  if (kit::EraseProgress* p = c._EaraseProgress[size_t(toolNum)].get())
    p->AttachOnProgress(*this, [this](float progress) { PaintProgress(progress); });
}

// Progress is the share of dirt left: 0.31 leaves the tool working, 0.30 finishes it. toolNum then
// moves on while the finger may still be down, and becomes 4 after the last tool. A tool without a
// CarpetDrag does not advance the count.
void CarpetManager::PaintProgress(float progress) {
  // The fourth tool is the water: each report wets the rug a little, up to full.
  if (toolNum == 3 && waterValue < 1) waterValue = std::min(1.0f, waterValue + 0.01f);
  if (toolNum >= kCarpetTools || toolNum < 0) return;
  Carpets& c = current();
  auto* drag = c.tools[size_t(toolNum)] ? c.tools[size_t(toolNum)]->get_component<CarpetDrag>() : nullptr;
  if (progress <= 0.3f) {
    if (drag) drag->isDone = true;
    if (kit::EraseMask* m = c.eraseMaskmanger[size_t(toolNum)].get()) m->ClearInstantly();
    if (kit::EraseProgress* p = c._EaraseProgress[size_t(toolNum)].get()) p->DetachOnProgress(*this);
  }
  if (drag && drag->isDone) ++toolNum;
}

// Runs after every tool's trip home and acts when toolNum is 4.
void CarpetManager::endDone() {
  if (toolNum != kCarpetTools) return;
  Carpets& c = current();
  play(starPlay);
  playOneClip(1);
  if (auto* last = c.tools[3] ? c.tools[3]->get_component<CarpetDrag>() : nullptr) last->isDone = true;
  if (kit::EraseProgress* p = c._EaraseProgress[3].get()) p->DetachOnProgress(*this);
  // Local rest places are restored here, whereas go_home() travels to a world position.
  for (size_t i = 0; i < c.tools.size(); ++i)
    if (engine::Object* t = c.tools[i].get()) t->transform().set_local_position(c.intialPos[i]);
  waterValue = 0;  // the wet look dries off (WetLook follows the value)
  toolNum = 0;
  const bool last_rug = selectCarpet + 1 >= int(carpet.size());
  const engine::Handle<CarpetManager> self(this);
  if (engine::Object* carp = c.Carp.get()) {
    auto out = engine()
                   .service<engine::Tweens>()
                   .local_move_x(carp, kOffLeft, kSlide)
                   .set_delay(kSlideDelay)
                   .set_ease(engine::Ease::InQuad);
    // On the last rug selectCarpet is not raised, so current() stays in range until the reload.
    if (last_rug)
      out.on_complete([self] {
        if (self) self->engine().reload_scene();
      });
  }
  if (!last_rug) {
    selectCarpet += 1;
    // Both slides wait 0.5 seconds and last 1 second, so the old rug leaves as the new one enters.
    slide_in(selectCarpet);
  }
}

void CarpetManager::playOneClip(int num) {
  engine::AudioSource* src = AudioSourceOneShot.get();
  if (!src || num < 0 || num >= int(AudioClipOneShot.size()) || !shell::sound_on(engine())) return;
  src->play_one_shot(AudioClipOneShot[size_t(num)]);
}

// hold() calls this on each update; a loop already playing is left alone rather than restarted.
void CarpetManager::playOneLoopClip(int num) {
  engine::AudioSource* src = AudioSourceLoop.get();
  if (!src || num < 0 || num >= int(AudioClipLoop.size()) || !shell::sound_on(engine()) || src->is_playing()) return;
  src->set_clip(AudioClipLoop[size_t(num)]);
  src->play();
}

void CarpAnimEvent::done() {
  if (CarpetManager* m = manager.get()) m->AnimaDone();
}

// --- A tool ---

void CarpetDrag::start() {
  // InitStart() takes this position again just before the tool moves in.
  startPos = transform().position();
}

engine::Vec3 CarpetDrag::pointer_world() const {
  engine::Camera* cam = engine::Camera::main(engine());
  if (!cam) return engine::Vec3(0.0f);
  const engine::Vec2 p = scene::touch_input(engine()).mouse_position();
  engine::Vec3 w = cam->screen_to_world(engine::Vec3(p, -cam->transform().position().z));
  w.z = 0;
  return w;
}

void CarpetDrag::update() {
  if (!is_dragable || returning_) return;
  // An open ad panel counts as a release, so effects, sound and vibration do not run on behind it.
  if (ad_panel_open()) {
    forUpMouse();
    return;
  }
  const engine::WorldInput& in = scene::touch_input(engine());
  if (in.mouse_button_down(0)) press();
  // held_ requires a press seen by this tool: a finger already down when the tool becomes
  // draggable does not move it.
  if (held_ && in.mouse_button(0)) hold();
  if (in.mouse_button_up(0)) forUpMouse();
}

void CarpetDrag::press() {
  held_ = true;
  const engine::Vec3 at = transform().position();
  // Keeps the gap between tool and finger, so a press anywhere on the screen does not make the
  // tool jump.
  offset = at - pointer_world();
  old_position = at;
  play(_particle);
  play(WaterTrailParticle);
  show_renderer(WaterParticle, true);
  show_renderer(WaterHitParticle, true);
  if (isAnim)
    if (engine::Behaviour* a = anim.get()) a->set_enabled(true);
  if (isParticle) set_active(mask, true);
  if (isVibration)
    if (shell::MyVibrator* v = shell::MyVibrator::instance.get()) v->Vibrate(shell::VibrationType::rigid, true);
  if (isSurfPart) {
    show_renderer(surf, true);
    play(surf2);
    set_active(mask, true);
    if (kit::EraseMask* m = _eraseMask.get()) m->InputEnabled = true;
  }
}

void CarpetDrag::hold() {
  // The finger's travel since the press is scaled: with a factor of 1.5, moving 2 units aims the
  // tool 3 units from old_position.
  const engine::Vec3 target = old_position + (pointer_world() + offset - old_position) * DragAmplificationFactor;
  curPosition = target;
  // Limits that cross (a small screen) are put in order before clamping.
  const auto limit = [](const engine::Handle<engine::Object>& a, const engine::Handle<engine::Object>& b, int axis) {
    // A missing limit object leaves this axis practically unbounded. Otherwise the smaller value
    // comes first, as std::clamp requires: 3 and -2 become (-2, 3).
    if (!a || !b) return glm::vec2(-1e9f, 1e9f);
    const float p = a->transform().position()[axis], q = b->transform().position()[axis];
    return glm::vec2(std::min(p, q), std::max(p, q));
  };
  const glm::vec2 lx = limit(ClampHorizontalMin, ClampHorizontalMax, 0);
  const glm::vec2 ly = limit(ClampVerticalMin, ClampVerticalMax, 1);
  const engine::Vec3 now = transform().position();
  const glm::vec2 c(std::clamp(now.x, lx.x, lx.y), std::clamp(now.y, ly.x, ly.y));
  const float k = std::clamp(DragSpeed, 0.0f, 1.0f);
  // DragSpeed is the share of the way covered per update: at 0.5, a tool at 2 aiming for 4 goes to
  // 3.
  const glm::vec2 xy = c + (glm::vec2(target) - c) * k;
  transform().set_position({xy.x, xy.y, k * target.z});
  // toolNum already names the next tool once this one is done, so the check avoids asking for the
  // wrong loop.
  if (!isDone)
    if (CarpetManager* m = carpMange.get()) m->playOneLoopClip(m->toolNum);
}

// May run without a press before it, and repeatedly while an ad panel is open; returning_ keeps
// the trip home from starting again.
void CarpetDrag::forUpMouse() {
  held_ = false;
  stop(_particle);
  stop(WaterTrailParticle);
  show_renderer(WaterParticle, false);
  show_renderer(WaterHitParticle, false);
  if (kit::EraseMask* m = _eraseMask.get()) m->InputEnabled = false;
  if (engine::Behaviour* a = anim.get()) a->set_enabled(false);
  set_active(mask, false);
  show_renderer(surf, false);
  stop(surf2);
  if (shell::MyVibrator* v = shell::MyVibrator::instance.get()) v->StopVibration();
  if (CarpetManager* m = carpMange.get())
    if (engine::AudioSource* loop = m->AudioSourceLoop.get()) loop->stop();
  if (isDone && !returning_) go_home();
}

// A finished tool goes home once, however many releases follow.
void CarpetDrag::go_home() {
  returning_ = true;
  if (auto* box = get_component<engine::BoxCollider2D>()) box->set_enabled(false);
  const engine::Handle<CarpetDrag> self(this);
  engine()
      .service<engine::Tweens>()
      .move(&object(), startPos, 0.5f)
      .set_ease(engine::Ease::InOutQuad)
      .on_complete([self] {
        CarpetDrag* d = self.get();
        if (!d) return;
        if (auto* box = d->get_component<engine::BoxCollider2D>()) box->set_enabled(true);
        d->returning_ = false;
        // Stays off until InitStart() brings this tool in again.
        d->is_dragable = false;
        if (CarpetManager* m = d->carpMange.get()) {
          // InitStart() must come before endDone(). endDone() resets toolNum to 0 and may select
          // the next rug, so the reverse order would send in that rug's first tool before it is
          // unrolled.
          if (m->toolNum <= 3) m->InitStart();
          m->endDone();
        }
      });
}

}  // namespace toys
