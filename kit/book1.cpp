/*
 * Turns the pages of a book by a dragged corner, posing two page images and their clips afresh for
 * each point the corner follows. A turn starts in one of the Drag functions, follows the held
 * pointer in update(), and on release walks towards a corner in a routine, ending in Flip() or
 * fall_back(). After Flip() the turned page normally slides into place before OnFlip is invoked.
 * mode, f and c carry the turn from stage to stage, the points being in the panel's own space.
 * measure() must run before the first pose, which uses the corners and radii it stores.
 */
#include "kit/book1.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "shell/switches.h"

namespace kit {

using engine::Vec2;
using engine::Vec3;

namespace {

// At 60 frames a second this covers a third of the remaining distance each frame; from 0.05 s a
// frame up, the whole of it.
constexpr float kBookFollowRate = 20;   // of the way to the finger per second
constexpr float kStepSeconds = 0.025f;  // one release step
constexpr int kReleaseSteps = int(0.15f / kStepSeconds);
constexpr float kSlideRate = 3;  // of the slide per second
constexpr float kLoopVolume = 0.5f;
constexpr float kLoopFadeRate = 5;  // volume per second

}  // namespace

void Book1::start() {
  if (!canvas) {
    for (engine::Transform* t = transform().parent(); t && !canvas; t = t->parent())
      if (auto* cv = t->object().get_component<engine::Canvas>()) canvas = cv;
    if (!canvas) engine::Log::info("book", "Book should be a child to canvas");
  }
  show_image(Left, false);
  show_image(Right, false);
  UpdateSprites();
  measure();
}

// Takes the corners and radii from the panel's present size and fits the clips and shadows to it.
// After a resize the old figures stay until this runs again.
void Book1::measure() {
  if (!BookPanel) return;
  const Vec2 size = BookPanel->size();
  const CurlPoints p = curl_points(size);
  sb = p.sb;
  st = p.st;
  ebr = p.ebr;
  ebl = p.ebl;
  radius1 = p.radius1;
  radius2 = p.radius2;
  const CurlSizes s = curl_sizes(size.x / 2, size.y);
  if (ClippingPlane) engine::RectTransform::of(ClippingPlane->object()).set_size(s.clip);
  if (NextPageClip) engine::RectTransform::of(NextPageClip->object()).set_size(s.next_clip);
  size_curl_shadow(Shadow, s, 1);
  size_curl_shadow(ShadowLTR, s, 0);
}

float Book1::Height() const {
  return BookPanel ? BookPanel->size().y : 0.0f;
}

Vec3 Book1::transformPoint(Vec2 mouseScreenPos) const {
  if (!BookPanel) return Vec3(mouseScreenPos, 0);
  Vec3 p = screen_to_panel(canvas.get(), *BookPanel, mouseScreenPos);
  p.z = 0;
  return p;
}

// Indexes outside the book give the background, so callers may ask past either end: in a 6-page
// book page(6) is the background.
engine::SpritePtr Book1::page(int index) const {
  return index >= 0 && index < TotalPageCount() ? bookPages[size_t(index)] : background;
}

void Book1::UpdateSprites() {
  if (RightNext) RightNext->sprite = page(currentPage);
}

// Drops a turn under way without finishing it, so OnFlip is not invoked from here. The images go
// back under the panel because the poses leave them under the clips.
void Book1::ResetToPage(int pageIndex) {
  if (currentCoroutine) stop_routine(currentCoroutine);
  currentCoroutine = {};
  releasing_ = sliding_ = pageDragging = isLoop = false;
  heldPointer_ = kNoPointer;
  currentPage = std::clamp(pageIndex, 0, TotalPageCount());
  if (BookPanel) {
    engine::Transform& pt = BookPanel->transform();
    for (const auto* h : {&Left, &Right, &LeftNext, &RightNext}) reparent_image(*h, pt);
  }
  show_image(Left, false);
  show_image(Right, false);
  show_image(Shadow, false);
  show_image(ShadowLTR, false);
  UpdateSprites();
}

// --- The pointer ---

void Book1::OnMouseDragRightPage(int pointer) {
  if (!interactable || busy()) return;
  Vec2 at;
  if (!pointer_down_at(engine().service<engine::Input>(), pointer, at)) return;
  // The pointer is kept only if the turn has started. A turn started by calling
  // DragRightPageToPoint() directly has no held pointer, so update() neither moves nor releases
  // it.
  if (DragRightPageToPoint(transformPoint(at))) heldPointer_ = pointer;
}

void Book1::OnMouseDragLeftPage(int pointer) {
  if (!interactable || busy()) return;
  Vec2 at;
  if (!pointer_down_at(engine().service<engine::Input>(), pointer, at)) return;
  if (DragLeftPageToPoint(transformPoint(at))) heldPointer_ = pointer;
}

void Book1::OnMouseRelease(int pointer) {
  // Another finger lifting must not end the turn.
  if (!interactable || heldPointer_ == kNoPointer || pointer != heldPointer_) return;
  ReleasePage();
}

// Unlike OnMouseRelease(), this works while interactable is false.
void Book1::LetGo() {
  if (heldPointer_ != kNoPointer) ReleasePage();
}

void Book1::update() {
  const float dt = engine().time().delta_time();
  if (pageDragging && heldPointer_ != kNoPointer) {
    Vec2 at;
    if (!pointer_down_at(engine().service<engine::Input>(), heldPointer_, at)) {
      ReleasePage();  // lifted or taken away without a lift reaching the book
    } else if (interactable) {
      // Closes part of the gap, so the page trails the finger; the clamp keeps a long frame from
      // overshooting it.
      f += (transformPoint(at) - f) * std::clamp(dt * kBookFollowRate, 0.0f, 1.0f);
      pose(f);
      if (indicator && indicator->active_self()) indicator->set_active(false);
    }
  }
  if (sliding_ && Left) {
    slide_ = std::min(slide_ + dt * kSlideRate, 1.0f);
    Left->transform().set_position(slideFrom_ + (slideTo_ - slideFrom_) * slide_);
    if (slide_ >= 1) end_slide();
  }
  if (engine::AudioSource* loop = audiosouyrce.get()) {
    if (!shell::sound_on(engine())) {
      loop->set_volume(0);  // silent while sound is off, whatever the turn
    } else if (isLoop) {
      if (loop->volume() < kLoopVolume) loop->set_volume(std::min(loop->volume() + dt * kLoopFadeRate, kLoopVolume));
    } else if (loop->volume() > 0) {
      loop->set_volume(std::max(loop->volume() - dt * kLoopFadeRate, 0.0f));
    }
  }
}

void Book1::on_disable() {
  // Routines stop with the object: the steps under way end at once, so the
  // book is never left half released.
  if (releasing_) {
    currentCoroutine = {};
    // Finishing may start a slide through Flip(), so this must come before the sliding_ check
    // below.
    finish_release();
  }
  if (sliding_) end_slide();
  if (engine::AudioSource* loop = audiosouyrce.get()) loop->set_volume(0);
}

// --- Starting a turn ---

bool Book1::DragRightPageToPoint(Vec3 point) {
  // The checks come before the first change, so a refused turn leaves the book as it was.
  if (busy() || currentPage >= TotalPageCount() || currentPage < 0) return false;
  if (!BookPanel || !Left || !Right || !RightNext || !ClippingPlane) return false;
  pageDragging = true;
  isLoop = true;
  mode = FlipMode::RightToLeft;
  f = point;
  pivot_image(NextPageClip, Vec2(0, 0.12f));
  pivot_image(ClippingPlane, Vec2(1, 0.35f));
  const engine::Quat flat = BookPanel->transform().rotation();
  const Vec3 at = RightNext->transform().position();
  Left->object().set_active(true);
  pivot_image(Left, Vec2(0, 0));
  Left->transform().set_position(at);
  Left->transform().set_rotation(flat);
  // At currentPage 4 of 6 pages, Left shows page 4, Right page 5 and RightNext page(6), the
  // background.
  Left->sprite = page(currentPage);
  Left->transform().set_as_first_sibling();
  Right->object().set_active(true);
  Right->transform().set_position(at);
  Right->transform().set_rotation(flat);
  Right->sprite = page(currentPage + 1);
  RightNext->sprite = page(currentPage + 2);
  if (LeftNext) LeftNext->transform().set_as_first_sibling();
  if (enableShadowEffect) show_image(Shadow, true);
  UpdateBookRTLToPoint(f);
  return true;
}

// The mirror of DragRightPageToPoint(), going back: at currentPage 2, Right gets page 1 and Left
// page 0. currentPage may be one past the page count, a value Flip() can leave behind.
bool Book1::DragLeftPageToPoint(Vec3 point) {
  if (busy() || currentPage <= 0 || currentPage > TotalPageCount() + 1) return false;
  if (!BookPanel || !Left || !Right || !LeftNext || !ClippingPlane) return false;
  pageDragging = true;
  isLoop = true;
  mode = FlipMode::LeftToRight;
  f = point;
  pivot_image(NextPageClip, Vec2(1, 0.36f));
  pivot_image(ClippingPlane, Vec2(0, 0.35f));
  const engine::Quat flat = BookPanel->transform().rotation();
  const Vec3 at = LeftNext->transform().position();
  Right->object().set_active(true);
  Right->transform().set_position(at);
  Right->sprite = page(currentPage - 1);
  Right->transform().set_rotation(flat);
  Right->transform().set_as_first_sibling();
  Left->object().set_active(true);
  pivot_image(Left, Vec2(1, 0));
  Left->transform().set_position(at);
  Left->transform().set_rotation(flat);
  Left->sprite = currentPage >= 2 ? page(currentPage - 2) : background;
  // Hidden during the turn; fall_back() shows it again.
  LeftNext->object().set_active(false);
  LeftNext->sprite = parent;
  if (RightNext) RightNext->transform().set_as_first_sibling();
  if (enableShadowEffect) show_image(ShadowLTR, true);
  UpdateBookLTRToPoint(f);
  return true;
}

// --- The poses ---

void Book1::pose(Vec3 follow) {
  if (mode == FlipMode::RightToLeft)
    UpdateBookRTLToPoint(follow);
  else
    UpdateBookLTRToPoint(follow);
}

// Poses a forward turn for one point. The images first move to the parents their local values are
// set against; then the fold is worked out, the clips are laid along it and the page is placed at
// the corner.
void Book1::UpdateBookRTLToPoint(Vec3 followLocation) {
  mode = FlipMode::RightToLeft;
  f = followLocation;
  if (!BookPanel || !ClippingPlane || !Left || !Right) return;
  engine::Transform& pt = BookPanel->transform();
  engine::Transform& ct = ClippingPlane->transform();
  if (Shadow) {
    Shadow->transform().set_parent(&ct, true);
    Shadow->transform().set_local_position(Vec3(0.0f));
    Shadow->transform().set_local_rotation(engine::Quat(1, 0, 0, 0));
  }
  Right->transform().set_parent(&ct, true);
  Left->transform().set_parent(&pt, true);
  Left->transform().set_local_rotation(engine::Quat(1, 0, 0, 0));
  // RightNext goes back to the panel before NextPageClip turns, and joins that clip once it is in
  // place.
  reparent_image(RightNext, pt);

  const CurlPoints p{sb, st, ebr, ebl, radius1, radius2};
  c = constrain_corner(p, f);
  Vec3 t1;
  const float z = forward_clip_angle(fold_angle(p, c, ebr, t1), true);

  ct.set_local_rotation(z_rotation(z));
  ct.set_position(pt.transform_point(t1));
  if (NextPageClip) {
    NextPageClip->transform().set_local_rotation(z_rotation(z));
    NextPageClip->transform().set_position(pt.transform_point(t1));
    reparent_image(RightNext, NextPageClip->transform());
  }
  Right->transform().set_position(pt.transform_point(c));
  // Right hangs under ClippingPlane, already turned by z, so z comes off: a line from c to t1 at
  // 30 degrees with z at 10 needs a local turn of 20.
  Right->transform().set_local_rotation(z_rotation(std::atan2(t1.y - c.y, t1.x - c.x) * kCurlDegrees - z));

  // Left joins the clip only now, after its rotation was set against the panel, and Shadow joins
  // Right once Right has its pose.
  Left->transform().set_parent(&ct, true);
  Left->transform().set_as_first_sibling();
  if (Shadow) Shadow->transform().set_parent(&Right->transform(), true);
}

// The same steps as the forward turn with Left and Right swapped and the fold measured from ebl.
void Book1::UpdateBookLTRToPoint(Vec3 followLocation) {
  mode = FlipMode::LeftToRight;
  f = followLocation;
  if (!BookPanel || !ClippingPlane || !Left || !Right) return;
  engine::Transform& pt = BookPanel->transform();
  engine::Transform& ct = ClippingPlane->transform();
  if (ShadowLTR) {
    ShadowLTR->transform().set_parent(&ct, true);
    ShadowLTR->transform().set_local_position(Vec3(0.0f));
    ShadowLTR->transform().set_local_rotation(engine::Quat(1, 0, 0, 0));
  }
  Left->transform().set_parent(&ct, true);
  Right->transform().set_parent(&pt, true);
  Right->transform().set_local_rotation(engine::Quat(1, 0, 0, 0));
  reparent_image(LeftNext, pt);

  const CurlPoints p{sb, st, ebr, ebl, radius1, radius2};
  c = constrain_corner(p, f);
  Vec3 t1;
  const float z = backward_clip_angle(fold_angle(p, c, ebl, t1), true);

  ct.set_local_rotation(z_rotation(z));
  ct.set_position(pt.transform_point(t1));
  if (NextPageClip) {
    NextPageClip->transform().set_local_rotation(z_rotation(z));
    NextPageClip->transform().set_position(pt.transform_point(t1));
    reparent_image(LeftNext, NextPageClip->transform());
  }
  Left->transform().set_position(pt.transform_point(c));
  // A line from c pointing straight left reads 180 degrees, so 180 comes off as well: with z at 0
  // such a page gets no turn.
  Left->transform().set_local_rotation(z_rotation(std::atan2(t1.y - c.y, t1.x - c.x) * kCurlDegrees - 180 - z));

  Right->transform().set_parent(&ct, true);
  Right->transform().set_as_first_sibling();
  if (ShadowLTR) ShadowLTR->transform().set_parent(&Left->transform(), true);
}

// --- Release ---

void Book1::ReleasePage() {
  if (!pageDragging) return;
  pageDragging = false;
  heldPointer_ = kNoPointer;
  // The turn completes unless c is nearer to the corner it came from; a tie completes it. Forward,
  // a page falling back heads for ebr and a completed one for ebl; backward it is the reverse.
  const float dl = glm::length(Vec2(c - ebl)), dr = glm::length(Vec2(c - ebr));
  const bool forward = mode == FlipMode::RightToLeft;
  const bool falls_back = (dr < dl && forward) || (dl < dr && !forward);
  isLoop = false;
  completes_ = !falls_back;
  releasing_ = true;
  currentCoroutine = start_routine(release_steps(falls_back == forward ? ebr : ebl));
}

engine::Routine Book1::release_steps(Vec3 target) {
  // A straight line towards the corner in even steps; the last step is not
  // taken, so the corner stops just short of it.
  const Vec3 step = (target - f) / float(kReleaseSteps);
  // Five of the six steps run, so f ends five sixths of the way to the target.
  for (int i = 0; i < kReleaseSteps - 1; ++i) {
    f += step;
    pose(f);
    co_await engine::WaitSeconds{kStepSeconds};
  }
  // Cleared first, so a ResetToPage() called from OnFlip does not stop the routine it is running
  // in.
  currentCoroutine = {};
  finish_release();
}

void Book1::finish_release() {
  releasing_ = false;
  if (completes_)
    Flip();
  else
    fall_back();
}

void Book1::Flip() {
  pageDragging = false;
  heldPointer_ = kNoPointer;
  isLoop = false;
  // Moves by two, one leaf having two faces. In a 5-page book 4 goes on to 6, the upper limit;
  // going back from 1 gives -1, held to 0.
  currentPage += mode == FlipMode::RightToLeft ? 2 : -2;
  currentPage = std::clamp(currentPage, 0, TotalPageCount() + 1);
  if (!BookPanel) {
    OnFlip.invoke();
    return;
  }
  engine::Transform& pt = BookPanel->transform();
  reparent_image(LeftNext, pt);
  reparent_image(Left, pt);
  if (peel && audiosouyrce && shell::sound_on(engine())) audiosouyrce->play_one_shot(peel);
  shell::vibrate_if_on(engine());
  show_image(Right, false);
  reparent_image(Right, pt);
  reparent_image(RightNext, pt);
  UpdateSprites();
  show_image(Shadow, false);
  show_image(ShadowLTR, false);
  if (Left && RightNext) {
    // The turned face slides onto the right-hand page's place; the turn has
    // finished when it is there.
    sliding_ = true;
    slide_ = 0;
    slideFrom_ = Left->transform().position();
    slideTo_ = RightNext->transform().position();
  } else {
    OnFlip.invoke();
  }
}

void Book1::end_slide() {
  // Cleared before OnFlip, so a listener finds the slide over. Setting the end position matters
  // when on_disable() cuts the slide short.
  sliding_ = false;
  if (Left && RightNext) Left->transform().set_position(slideTo_);
  OnFlip.invoke();
}

// currentPage has not moved, so UpdateSprites() gives RightNext its old page back, and OnFlip is
// not invoked.
void Book1::fall_back() {
  if (!BookPanel) return;
  engine::Transform& pt = BookPanel->transform();
  if (mode == FlipMode::RightToLeft) {
    UpdateSprites();
    reparent_image(RightNext, pt);
    reparent_image(Right, pt);
  } else {
    UpdateSprites();
    reparent_image(LeftNext, pt);
    reparent_image(Left, pt);
    if (LeftNext) {
      LeftNext->sprite = page(0);
      LeftNext->object().set_active(true);
    }
  }
  show_image(Left, false);
  show_image(Right, false);
  show_image(Shadow, false);
  show_image(ShadowLTR, false);
  pageDragging = false;
  isLoop = false;
}

}  // namespace kit
