/*
 * Runs an endless cycle of fence sections and the roller that paints them. instFence raises a bare
 * section and listens to its mask's progress; FencePaintProgress ends the section at the
 * threshold; CompFencePaint slides it left and, when the slide finishes, calls instFence again.
 * The roller follows the pointer and goes home on a release, an open ad panel or a finished
 * section. Both classes share FenceManager::isPainting, which gates the roller's spin and sound.
 */
#include "toys/clean/fence_painting.h"

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics2d/colliders2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "kit/erase_mask.h"
#include "kit/fence_sound_manager.h"
#include "shell/gamemanager.h"
#include "toys/common/ad_panel.h"
#include "toys/common/drag_home.h"

namespace toys {

// --- TextureWrap ---

void TextureWrap::start() {
  auto* r = get_component<engine::SpriteRenderer>();
  if (!r || !r->sprite || !r->sprite->texture) return;
  rawImage = r;
  // The sprite is copied because its rectangle is about to move, and other pictures using the same
  // sprite must stay still. The wrap mode goes on the texture the copy points to.
  mat = std::make_shared<engine::Sprite>(*r->sprite);
  mat->texture->wrap = engine::WrapMode::repeat;
  r->sprite = mat;
}

void TextureWrap::update() {
  if (ScrollSpeed == 0 || !mat || !rawImage) return;
  // OffsetY keeps growing: at 2.25 on a 512-pixel texture the rectangle starts at 128.
  OffsetY += engine().time().delta_time() * ScrollSpeed;
  const float w = float(mat->texture->width()), h = float(mat->texture->height());
  // The texture repeats: only the offset's fraction moves the picture.
  mat->rect = {(OffsetY - std::floor(OffsetY)) * w, 0, w, h};
}

// --- FenceManager ---

std::string FenceManager::MetreText(int metres) {
  return std::to_string(metres) + "M";
}

void FenceManager::awake() {
  if (!instance) instance = this;
  // A new visit starts off the fence, whatever the last one left.
  isPainting = false;
}

void FenceManager::on_destroy() {
  Detach();
  // A second manager never took the slot, so its end must not empty it.
  if (instance.get() == this) instance = {};
  isPainting = false;
}

void FenceManager::start() {
  SetScrolling(false);
  instFence();
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

kit::EraseMask* FenceManager::MaskOf(engine::Object* section) const {
  return section ? section->get_component_in_children<kit::EraseMask>() : nullptr;
}

void FenceManager::SetScrolling(bool on) {
  for (auto* h : {&grass, &grass2, &bg})
    if (TextureWrap* w = h->get()) w->set_enabled(on);
}

// With sectionOrder 10, order 1 puts the wood at 12 and the paint at 13, clear of the 10 and 11 of
// order 0.
void FenceManager::SetOrder(engine::Object* section, int order) {
  if (!section) return;
  // The bare wood draws at the section's order, the paint (the mask's picture) just over it.
  for (engine::SpriteRenderer* r : section->get_components_in_children<engine::SpriteRenderer>(true))
    r->sorting_order = sectionOrder + 2 * order + (r->get_component<kit::EraseMask>() ? 1 : 0);
}

void FenceManager::instFence() {
  const engine::Object* tmpl = Fence.get();
  engine::Object* parent = fenceParent.get();
  if (!tmpl) return;
  engine::Object* section = engine().instantiate(*tmpl, parent ? &parent->transform() : nullptr);
  section->transform().set_local_position({kFenceX, kFenceBelowY, 0});
  fenceInts = section;
  auto& tweens = engine().service<engine::Tweens>();
  // The section takes paint once it stands in place: the roller jumping home
  // past it as it rises leaves no stripe.
  kit::EraseMask* mask = MaskOf(section);
  if (mask) mask->InputEnabled = false;
  tweens.local_move(section, {kFenceX, kFenceY, 0}, kFenceRiseSeconds)
      .set_ease(engine::Ease::OutBack)
      .on_complete([h = handle, m = engine::Handle<kit::EraseMask>(mask)] {
        if (h)
          if (auto* box = h->get_component<engine::BoxCollider2D>()) box->set_enabled(true);
        if (m) m->InputEnabled = true;
      });
  if (engine::ParticleSystem* puff = dust.get()) puff->play();
  if (kit::FenceSoundManager* sounds = FenceSoundManager.get()) sounds->playSfx();
  section->transform().set_local_scale(engine::Vec3(kFenceScale));

  // Detach reaches the old section through the stored progress handle, so it must run before that
  // handle is overwritten.
  Detach();
  _FencePaintEaraseProgress = {};
  if (mask) {
    mask->roller = roller;
    _FencePaintEaraseProgress = mask->eProgress;
  }
  Attach();

  listFence.emplace_back(section);
  // At most two sections stay. When a third is added, the front one has already slid out to
  // kFenceGoneX, so destroying it here takes nothing from the picture's middle.
  if (listFence.size() > 2) {
    if (engine::Object* oldest = listFence.front().get()) engine().destroy(oldest);
    listFence.erase(listFence.begin());
  }
}

// The listener goes before FillInstantly, so progress reported by the fill can't finish the same
// section twice. fenceInts still names the finished section here, as the next one is made only
// when the slide ends.
void FenceManager::FencePaintProgress(float progress) {
  if (progress < kFencePaintDone) return;
  CompFencePaint();
  Detach();
  engine::Object* section = fenceInts.get();
  if (kit::EraseMask* mask = MaskOf(section)) {
    mask->FillInstantly();
    if (auto* box = mask->object().get_component<engine::BoxCollider2D>()) box->set_enabled(false);
  }
  isPainting = false;
}

void FenceManager::CompFencePaint() {
  SetScrolling(true);
  ++count;
  if (engine::Text* label = text.get()) label->text = MetreText(count);
  auto& tweens = engine().service<engine::Tweens>();
  // The target comes from the count, not from the strip's present place: after 3 sections it is
  // -1200, even if an earlier slide was cut short.
  if (engine::Object* strip = BgObj.get()) tweens.local_move_x(strip, float(count) * kFenceBgStep, kFenceSlideSeconds);
  if (FenceDrag* h = handle.get()) h->callOnCompelete();

  engine::Object* newest = fenceInts.get();
  const engine::Handle<FenceManager> self(this);
  // The first finished section has no painted neighbour to push out, so whiteFence leaves in its
  // place.
  if (listFence.size() < 2) {
    if (engine::Object* white = whiteFence.get()) tweens.local_move_x(white, kFenceGoneX, kFenceSlideSeconds);
    SetOrder(newest, 1);
    if (newest)
      tweens.local_move_x(newest, kFenceDoneX, kFenceSlideSeconds).on_complete([self] {
        if (!self) return;
        self->instFence();
        self->SetScrolling(false);
      });
    return;
  }
  if (engine::Object* older = listFence.front().get())
    tweens.local_move(older, {kFenceGoneX, kFenceY, 0}, kFenceSlideSeconds);
  // With A and B listed, instFence adds C and destroys A, so the front is then B, the section just
  // painted, and B is raised over C. Reordering before instFence would raise A instead.
  if (newest)
    tweens.local_move_x(newest, kFenceDoneX, kFenceSlideSeconds).on_complete([self] {
      if (!self) return;
      self->instFence();
      self->SetScrolling(false);
      if (!self->listFence.empty()) self->SetOrder(self->listFence.front().get(), 1);
    });
}

void FenceManager::Attach() {
  if (kit::EraseProgress* progress = _FencePaintEaraseProgress.get())
    progress->AttachOnProgress(*this, [h = engine::Handle<FenceManager>(this)](float p) {
      if (h) h->FencePaintProgress(p);
    });
}

void FenceManager::Detach() {
  if (kit::EraseProgress* progress = _FencePaintEaraseProgress.get()) progress->DetachOnProgress(*this);
}

// --- FenceDrag ---

engine::Vec3 FenceDrag::PointerWorld(engine::Vec2 screen) {
  return scene::pointer_on_plane(engine(), screen, engine::Vec3(0.0f));
}

void FenceDrag::on_pointer_down(const engine::PointerEvent& e) {
  if (ad_panel_open()) {
    ReturnJump();
    StopRolling();
    return;
  }
  held_ = true;
  returned_ = false;
  // Keeps the grip point: a roller at x 2 pressed at 1.5 gets offset 0.5, so it doesn't snap its
  // centre to the pointer.
  offset = transform().position() - PointerWorld(e.screen_position);
  offset.z = 0;
  ActionDownEvent.invoke();
  old_position = transform().position();
  old_scale = transform().local_scale();
  // The roller rests off the fence: it rolls (and sounds) once it is on a section.
  if (FenceManager::isPainting)
    if (kit::FenceSoundManager* s = fSound.get()) s->rollerPlay();
}

void FenceDrag::on_pointer_drag(const engine::PointerEvent& e) {
  if (ad_panel_open()) {
    ReturnJump();
    StopRolling();
    return;
  }
  // Once ReturnJump has cleared held_, further drags of the same press are ignored and can't pull
  // the roller out of its jump.
  if (!held_) return;
  engine::Vec3 at = PointerWorld(e.screen_position) + offset;
  at.z = old_position.z;
  transform().set_position(at);
  if (FenceManager::isPainting) SetRollerSpin(true);
  ActionMoveEvent.invoke();
}

void FenceDrag::on_pointer_up(const engine::PointerEvent& /*e*/) {
  ActionUpEvent.invoke();
  // A roller that may not return stays where it was dropped. returned_ stays false, so a finished
  // section can still send it home.
  if (!is_allowed_to_return) {
    held_ = false;
    return;
  }
  Release();
}

void FenceDrag::Release() {
  ReturnJump();
  StopRolling();
}

// Called while the finger is usually still down; the later release finds returned_ set and starts
// no second jump.
void FenceDrag::callOnCompelete() {
  ReturnJump();
  StopRolling();
}

void FenceDrag::StopRolling() {
  if (kit::FenceSoundManager* s = fSound.get()) s->rollerStop();
  SetRollerSpin(false);
  FenceManager::isPainting = false;
}

void FenceDrag::ReturnJump() {
  held_ = false;
  if (returned_) return;
  returned_ = true;
  auto* box = get_component<engine::BoxCollider2D>();
  // The collider is off during the jump, so that a press in mid-air can't record a point of the
  // arc as the rest place.
  if (box) box->set_enabled(false);
  auto& tweens = engine().service<engine::Tweens>();
  tweens.kill_target(&object());
  tweens.jump(&object(), old_position, kRollerJumpHeight, 1, kRollerJumpSeconds)
      .on_complete([h = engine::Handle<FenceDrag>(this)] {
        if (!h) return;
        if (auto* b = h->get_component<engine::BoxCollider2D>()) b->set_enabled(true);
      });
}

void FenceDrag::SetRollerSpin(bool on) {
  engine::Transform* first = transform().child(0);
  if (!first) return;
  if (auto* spin = first->object().get_component<engine::Animator>()) spin->set_enabled(on);
}

void FenceDrag::on_trigger_enter_2d(engine::Collider2D& other) {
  if (other.object().name() != kFencePaintTrigger) return;
  // Set even when the roller isn't held; on_pointer_down then starts the sound if a press begins
  // on the fence.
  FenceManager::isPainting = true;
  if (held_)
    if (kit::FenceSoundManager* s = fSound.get()) s->rollerPlay();
}

void FenceDrag::on_trigger_exit_2d(engine::Collider2D& /*other*/) {
  FenceManager::isPainting = false;
  SetRollerSpin(false);
  if (kit::FenceSoundManager* s = fSound.get()) s->rollerStop();
}

}  // namespace toys
