/*
 * Turns the needle's exits from trigger zones into a candy that breaks apart. NeedleDrag puts the
 * needle where the touch meets a collider; a zone counts its first exit on the part that owns it,
 * and the part decides whether it breaks and reports to its Candy. The last segment starts the
 * completion routine, which a cracked shape cancels. SquidGameController copies candies from
 * templates, keeps the current one in prevObj and leaves locking and unlocking to ItemCollection.
 */
#include "toys/cut/candy_needle.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/touch_input.h"

namespace toys {

namespace {

void set_active(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->set_active(on);
}

// A broken part slides to `outer` (keeping its own z), rests, then shrinks away.
void slide_away(engine::Behaviour& part, const engine::Handle<engine::Object>& outer) {
  auto& tw = part.engine().service<engine::Tweens>();
  const engine::Vec3 at = part.transform().position();
  // Without an outer target the part stays where it is, but still goes through the rest and the
  // shrink.
  const engine::Vec3 to = outer ? outer->transform().position() : at;
  engine::Object* o = &part.object();
  tw.move(o, {to.x, to.y, at.z}, 0.4f)
      .set_ease(engine::Ease::OutSine)
      .on_complete([o, h = engine::Handle<engine::Object>(o)] {
        // The candy may be destroyed while the part slides, so the handle is tested before the raw
        // pointer is used.
        if (!h) return;
        // _scaleDown: a rest, then the shrink; a part shrunk to nothing is put away.
        auto& t = o->engine().service<engine::Tweens>();
        // The part is put away about 1.6 seconds after it broke: 0.4 sliding, 0.5 resting and 0.7
        // shrinking.
        t.scale(o, 0.0f, 0.7f).set_delay(0.5f).on_complete([h] {
          if (engine::Object* gone = h.get()) gone->set_active(false);
        });
      });
}

}  // namespace

// --- Candy ---

void Candy::SoundFx(const engine::ClipPtr& clip) {
  engine::AudioSource* src = audiosource.get();
  if (src && clip && shell::sound_on(engine())) src->play_one_shot(clip);
}

void Candy::Vibration() {
  shell::vibrate_if_on(engine());
}

void Candy::Complete() {
  start_routine(_complete());
}

engine::Routine Candy::_complete() {
  // A candy whose shape cracked never celebrates.
  if (innerBreak) co_return;
  set_active(outline, false);
  co_await engine::WaitSeconds{0.25f};
  SoundFx(congretsFx);
  // The controller is looked up after the wait, through its handle, because the scene may have
  // lost it in the meantime.
  if (SquidGameController* c = SquidGameController::instance.get()) set_active(c->endFx, true);
}

// --- The parts ---

namespace {

template <class Zone, class Part>
void own_zones(Part& part) {
  // Every direct child is counted, with or without a zone component, so a child that is not a zone
  // would keep a segment from ever reaching its count.
  part.collsionCount = int(part.transform().child_count());
  // The zones get their owner here, on the live part, so that the zones of a copied candy report
  // to that copy.
  for (engine::Transform* child : part.transform().children())
    if (Zone* z = child->object().template get_component<Zone>()) z->_cadyPiece = &part;
}

}  // namespace

void CandyPiece::awake() {
  own_zones<Collide>(*this);
}

void CandyPiece::MoveTheCandy() {
  Candy* candy = _candy.get();
  if (!candy) return;
  // A zone reports one exit at most, so a segment with five zones breaks on the fifth and has no
  // zone left to break it again.
  if (currentcollisionCount >= collsionCount) {
    ++candy->currentBreakcount;
    candy->Vibration();
    candy->SoundFx(candy->breakSfx);
    slide_away(*this, outer);
  }
  // A cracked shape also adds to currentBreakcount, so the total can be reached with a segment
  // still on; _complete then stops at innerBreak.
  if (candy->currentBreakcount >= candy->totalBreakCount) candy->Complete();
}

void CandyInner::awake() {
  own_zones<CandyInnerPart>(*this);
}

void CandyInner::MoveTheCandy() {
  Candy* candy = _candy.get();
  if (!candy) return;
  // The shape cracks once all but three of its zones have been crossed.
  if (currentcollisionCount < collsionCount - 3) return;
  candy->innerBreak = true;
  set_active(candy->outline, false);
  ++candy->currentBreakcount;
  candy->Vibration();
  candy->SoundFx(candy->breakSfx);
  slide_away(*this, outer);
}

void Collide::on_trigger_exit_2d(engine::Collider2D& other) {
  // Only the needle's first exit counts; scrubbing back and forth over one zone adds nothing.
  if (iscollide || !other.object().compare_tag(kNeedleTag)) return;
  CandyPiece* piece = _cadyPiece.get();
  if (!piece) return;
  ++piece->currentcollisionCount;
  piece->MoveTheCandy();
  // The zone is marked only after it has reported, so one without a piece stays open for a later
  // exit.
  iscollide = true;
}

void CandyInnerPart::on_trigger_exit_2d(engine::Collider2D& other) {
  if (iscollide || !other.object().compare_tag(kNeedleTag)) return;
  CandyInner* inner = _cadyPiece.get();
  if (!inner) return;
  ++inner->currentcollisionCount;
  inner->MoveTheCandy();
  iscollide = true;
}

// --- SquidGameController ---

SquidGameController::SquidGameController() : items_(kCandyPrefix) {}

void SquidGameController::awake() {
  // The first controller to wake keeps the slot; on_destroy empties it only if it is the one
  // registered there.
  if (!instance) instance = this;
  std::vector<engine::Object*> buttons;
  for (const auto& b : selection) buttons.push_back(b.get());
  items_.set_buttons(buttons);
  // Without a selection bar the number of shapes comes from the templates instead of the buttons.
  if (buttons.empty()) items_.set_count(int(Candies.size()));
  items_.set_selector([this](int index) { show(index); });
  // Shape 0 is free.
  items_.SetUp(engine());
}

void SquidGameController::on_destroy() {
  if (instance == this) instance = nullptr;
}

void SquidGameController::start() {
  if (engine::Object* b = bg.get()) {
    if (const engine::Camera* cam = engine::Camera::main(engine())) {
      const auto& device = engine().service<engine::Device>();
      const float w = float(device.screen_width()), h = float(std::max(1, device.screen_height()));
      const float s = cam->orthographic_size;
      // The background picture is 10.7 by 19 units, so each scale is the visible size divided by
      // the picture's. With an orthographic size of 9.5 on a 9:16 screen both come to about 1; on
      // a 3:4 screen the width becomes 14.25 / 10.7, about 1.33. The height is held to at least 1
      // above so the division cannot be by zero.
      b->transform().set_local_scale({2 * s * w / h / 10.7f, 2 * s / 19.0f, 0});
    }
  }
  items_.ShowBadges(engine());
  currentIndex = selectionIndex;
  SpawnCandy(selectionIndex);
  SetOutline(selectionIndex);
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

void SquidGameController::SetOutline(int index) {
  // An index that no button has turns all the highlights off.
  for (size_t i = 0; i < selection.size(); ++i)
    if (engine::Object* b = selection[i].get())
      if (engine::Transform* highlight = b->transform().child(0)) highlight->object().set_active(int(i) == index);
}

void SquidGameController::SpawnCandy(int index, float /*t*/) {
  // A bad index or a missing template returns before anything changes, so the candy on screen
  // stays.
  if (index < 0 || index >= int(Candies.size())) return;
  const engine::Object* tmpl = Candies[size_t(index)].get();
  if (!tmpl) return;
  engine::Engine& e = engine();
  auto& tw = e.service<engine::Tweens>();
  const engine::Vec3 from = SpawnPOint ? SpawnPOint->transform().position() : engine::Vec3(0.0f);
  engine::Object* candy = e.instantiate(*tmpl, from, engine::Quat(1, 0, 0, 0));
  spanwedObj = candy;
  // The next button hides while a candy arrives.
  engine::Object* next = nextBtn.get();
  if (next) tw.scale(next, 0.0f, 0.01f).set_ease(engine::Ease::OutSine);
  const engine::Vec3 to = spanwMidPOint ? spanwMidPOint->transform().position() : from;
  const engine::Handle<engine::Object> h_next(next);
  // The button is held by handle because it may be gone when the move completes.
  tw.move(candy, to, 0.001f).on_complete([h_next] {
    if (engine::Object* n = h_next.get())
      n->engine().service<engine::Tweens>().scale(n, 1.0f, 0.01f).set_ease(engine::Ease::OutSine);
  });
  // Candies are replaced, never stacked.
  if (engine::Object* old = prevObj.get()) e.destroy(old);
  // The old candy had to be read from prevObj and destroyed before the handle moves to the new
  // one, which current_candy then finds here.
  prevObj = candy;
}

void SquidGameController::SelectTheCandy(int index) {
  // Stored before the lock is checked, because UnloclCandy later unlocks whatever shape this
  // names.
  selectionIndex = index;
  // An unlocked shape is shown; a locked one asks for a rewarded ad (nothing is reported).
  items_.Select(engine(), index);
}

void SquidGameController::UnloclCandy() {
  // Unlocks shape selectionIndex, shows its open look and spawns it; nothing
  // when its key already reads non-zero.
  items_.set_selected_index(selectionIndex);
  items_.Rewarded(engine());
}

void SquidGameController::show(int index) {
  // Keeps Next going on from the shape that was just chosen.
  currentIndex = index;
  SetOutline(index);
  SpawnCandy(index);
}

void SquidGameController::Next() {
  isLoop = true;
  currentIndex = items_.NextUnlocked(engine(), currentIndex);
  SpawnCandy(currentIndex);
  SetOutline(currentIndex);
  isLoop = false;
}

Candy* SquidGameController::current_candy() const {
  engine::Object* o = prevObj.get();
  return o ? o->get_component<Candy>() : nullptr;
}

// --- NeedleDrag ---

void NeedleDrag::rest() {
  // Clearing the flag lets the scratch fade out; the needle parks at OutPoint, or stays put when
  // there is no controller or point.
  isLoop = false;
  if (engine::Object* n = needleParent.get())
    if (SquidGameController* c = SquidGameController::instance.get())
      if (engine::Object* out = c->OutPoint.get()) n->transform().set_position(out->transform().position());
}

void NeedleDrag::place_at(engine::Vec2 screen) {
  engine::Engine& e = engine();
  const engine::Camera* cam = engine::Camera::main(e);
  if (!cam) return;
  ray = cam->screen_point_to_ray(screen);
  // The cast is two-dimensional, so z is dropped. For a camera looking straight along z the
  // direction becomes (0, 0), and the origin alone carries the finger's place.
  const auto found = e.service<engine::Physics2D>().raycast(engine::Vec2(ray.origin), engine::Vec2(ray.direction));
  // A miss changes neither hit nor the needle, which waits at its last place until the finger is
  // over a collider again.
  if (!found) return;
  hit = found->point;
  if (engine::Object* n = needleParent.get()) n->transform().set_position({found->point.x, found->point.y, 0});
}

void NeedleDrag::update() {
  if (ad_panel_open()) {
    rest();
  } else {
    const engine::WorldInput& input = scene::touch_input(engine());
    if (input.touch_count() > 0) {
      // Only the first touch steers; further fingers are ignored.
      const engine::Touch& t = input.get_touch(0);
      switch (t.phase) {
        case engine::TouchPhase::began:
          // A press places the needle silently; the scratch starts with the first move.
          place_at(t.position);
          break;
        case engine::TouchPhase::moved:
          place_at(t.position);
          isLoop = true;
          break;
        // A canceled touch lifts the needle as a lift does.
        case engine::TouchPhase::ended:
        case engine::TouchPhase::canceled:
          rest();
          break;
        case engine::TouchPhase::stationary:
          isLoop = false;
          break;
      }
    }
  }
  // Runs also in frames without a touch, so a fade that has begun can finish.
  LoopSoundFx();
}

void NeedleDrag::LoopSoundFx() {
  engine::AudioSource* src = bolt_fx.get();
  if (!src || !shell::sound_on(engine())) return;
  // At 60 frames a second a step is about 0.067, so the sound climbs from silence in seven frames
  // and stops near 0.47, the first value not below kLoudest.
  const float step = kFade * engine().time().delta_time();
  const float v = src->volume();
  if (isLoop) {
    if (v < kLoudest) src->set_volume(v + step);
  } else if (v > 0) {
    src->set_volume(std::max(0.0f, v - step));
  }
}

}  // namespace toys
