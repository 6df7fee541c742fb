/*
 * Turns the leaves of a two-sided book under a finger. A drag start chooses a leaf and takes its
 * faces as Left and Right, update moves f towards the held pointer, and a pose method folds the
 * leaf there by moving the clip image and reparenting the faces. Letting go hands f to a Tween
 * whose finish completes or undoes the turn, after which UpdatePages lays the pages flat. The
 * methods share currentPaper, the number of papers lying on the left: a forward turn raises it at
 * the start, a backward one lowers it only on completion.
 */
#include "kit/leaf_turner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"

namespace kit {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kReleaseSeconds = 0.3f;
constexpr float kLeafFollowRate = 10;  // of the way to the finger per second

engine::Object* image_object(const engine::Handle<engine::UiImage>& h) {
  return h ? &h->object() : nullptr;
}

}  // namespace

// --- BookUtility ---

namespace BookUtility {

// Leaves the active flag alone: a deactivated page has to be activated as well.
void ShowPage(engine::Object& page) {
  auto* g = page.get_component<engine::CanvasGroup>();
  if (!g) g = page.add_component<engine::CanvasGroup>();
  g->alpha = 1;
  g->blocks_raycasts = true;
}

void HidePage(engine::Object& page) {
  auto* g = page.get_component<engine::CanvasGroup>();
  if (!g) g = page.add_component<engine::CanvasGroup>();
  g->alpha = 0;
  g->blocks_raycasts = false;
  page.transform().set_as_first_sibling();
}

// Position and rotation are copied in world space but scale in local space, so sizes match only
// when both parents scale alike.
void CopyTransform(const engine::Transform& from, engine::Transform& to) {
  to.set_position(from.position());
  to.set_rotation(from.rotation());
  to.set_local_scale(from.local_scale());
}

}  // namespace BookUtility

// --- Tween ---

Tween* Tween::ValueTo(engine::Object& obj, Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> update,
                      std::function<void()> finish) {
  // An object's Tween is reused: a second call takes over a run in progress, whose finish is then
  // never called.
  auto* t = obj.get_component<Tween>();
  if (!t) t = obj.add_component<Tween>();
  t->elapsedtime = 0;
  t->working = true;
  t->set_enabled(true);
  t->from = from;
  t->to = to;
  t->duration = duration;
  t->onUpdate = std::move(update);
  t->finish = std::move(finish);
  return t;
}

// Fast at first, then slowing: at half time u is 0.5 and -u * (u - 2) is 0.75, so a run from 0 to
// 100 is already at 75. The first test also keeps a zero duration out of the division.
Vec3 Tween::QuadOut(Vec3 start, Vec3 end, float duration, float elapsedTime) {
  if (elapsedTime >= duration) return end;
  const float u = elapsedTime / duration;
  return start - (end - start) * u * (u - 2);
}

void Tween::update() {
  if (!working) return;
  elapsedtime += engine().time().delta_time();
  const Vec3 value = QuadOut(from, to, duration, elapsedtime);
  if (onUpdate) onUpdate(value);
  if (elapsedtime >= duration) {
    // Switched off before the callback; done afterwards, this would stop a run the callback had
    // just started.
    working = false;
    set_enabled(false);
    // The finish may re-arm this tween: take it first.
    auto done = std::move(finish);
    finish = nullptr;
    if (done) done();
  }
}

// --- LeafTurner ---

void LeafTurner::start() {
  // The walk goes on past the first canvas it meets, so the topmost ancestor's wins. The book's
  // own counts only when no ancestor has one.
  engine::Canvas* outermost = nullptr;
  for (engine::Transform* t = transform().parent(); t; t = t->parent())
    if (auto* cv = t->object().get_component<engine::Canvas>()) outermost = cv;
  if (auto* own = object().get_component<engine::Canvas>(); own && !outermost) outermost = own;
  if (outermost)
    canvas = outermost;
  else
    engine::Log::info("book", "Book Must be a child to canvas diectly or indirectly");
  UpdatePages();
  measure();
  if (initsGame && shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

// The poses use these stored points without measuring again, so a panel resized later needs
// another call.
void LeafTurner::measure() {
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
  size_curl_shadow(Shadow, s, 1);
  size_curl_shadow(LeftPageShadow, s, 1);
  size_curl_shadow(ShadowLTR, s, 0);
  size_curl_shadow(RightPageShadow, s, 0);
}

namespace {
CurlPoints points_of(const LeafTurner& b) {
  CurlPoints p;
  p.sb = b.sb;
  p.st = b.st;
  p.ebr = b.ebr;
  p.ebl = b.ebl;
  p.radius1 = b.radius1;
  p.radius2 = b.radius2;
  return p;
}
}  // namespace

float LeafTurner::Height() const {
  return BookPanel ? BookPanel->size().y : 0.0f;
}

Vec3 LeafTurner::transformPoint(Vec3 global) const {
  return BookPanel ? BookPanel->transform().inverse_transform_point(global) : global;
}

Vec3 LeafTurner::transformPointMousePosition(Vec2 mouseScreenPos) const {
  if (!BookPanel) return Vec3(mouseScreenPos, 0);
  return screen_to_panel(canvas.get(), *BookPanel, mouseScreenPos);
}

void LeafTurner::place_on_panel(engine::Transform& t, Vec3 panel_point) const {
  if (BookPanel) t.set_position(BookPanel->transform().transform_point(panel_point));
}

void LeafTurner::set_local_z(engine::Transform& t, float degrees) const {
  t.set_local_rotation(z_rotation(degrees));
}

bool LeafTurner::pointer_position(Vec2& out) const {
  return pointer_down_at(engine().service<engine::Input>(), heldPointer_, out);
}

// --- Turning range ---

bool LeafTurner::CanFlipForward() const {
  // EndFlippingPaper is inclusive: with 5 papers and an end of 3, a turn may start at 3 and leaves
  // the book at 4, where the next is refused.
  return currentPaper >= 0 && currentPaper <= EndFlippingPaper && currentPaper < int(papers.size());
}

bool LeafTurner::CanFlipBackward() const {
  // StartFlippingPaper is the lowest position a turn can reach: with 1, a book at 2 goes back to 1
  // and stops. The other tests keep papers[currentPaper - 1] in range.
  return currentPaper > StartFlippingPaper && currentPaper >= 1 && currentPaper <= int(papers.size());
}

void LeafTurner::SetCurrentPaper(int value) {
  if (value == currentPaper) return;
  const int lo = std::max(StartFlippingPaper, 0);
  const int hi = std::min(EndFlippingPaper + 1, int(papers.size()));
  // With 5 papers and an end of 3, hi is 4, so asking for 9 gives 4. The inner min keeps the lower
  // bound from passing the upper one, which std::clamp does not allow.
  currentPaper = std::clamp(value, std::min(lo, hi), hi);
  UpdatePages();
}

void LeafTurner::ShowPageNo() {
  if (pagetxt) pagetxt->text = "Page No: " + std::to_string(currentPaper);
}

void LeafTurner::play_flip() {
  if (!flip || !audiosource || !shell::sound_on(engine())) return;
  audiosource->play_one_shot(flip);
}

// --- The pointer ---

void LeafTurner::OnMouseDragRightPage(int pointer) {
  if (!interactable || busy()) return;
  Vec2 at;
  if (!pointer_down_at(engine().service<engine::Input>(), pointer, at)) return;
  if (DragRightPageToPoint(transformPointMousePosition(at))) heldPointer_ = pointer;
}

void LeafTurner::OnMouseDragLeftPage(int pointer) {
  if (!interactable || busy()) return;
  Vec2 at;
  if (!pointer_down_at(engine().service<engine::Input>(), pointer, at)) return;
  if (DragLeftPageToPoint(transformPointMousePosition(at))) heldPointer_ = pointer;
}

// Another finger's lift is ignored. So is a lift made while interactable is off, but update then
// finds the pointer gone and releases the leaf.
void LeafTurner::OnMouseRelease(int pointer) {
  if (!interactable || heldPointer_ == kNoPointer || pointer != heldPointer_) return;
  ReleasePage();
}

void LeafTurner::LetGo() {
  if (heldPointer_ != kNoPointer) ReleasePage();
}

void LeafTurner::update() {
  if (!pageDragging || heldPointer_ == kNoPointer) return;
  Vec2 at;
  if (!pointer_position(at)) {
    // The finger lifted or was taken away without a lift reaching the book.
    ReleasePage();
    return;
  }
  if (!interactable) return;
  // A frame of 0.02 s gives 0.2, so f covers a fifth of the remaining way. The upper bound stops a
  // long frame from throwing the leaf past the finger.
  const float k = std::clamp(engine().time().delta_time() * kLeafFollowRate, 0.0f, 1.0f);
  f += (transformPointMousePosition(at) - f) * k;
  pose(f);
}

// --- Starting a turn ---

bool LeafTurner::DragRightPageToPoint(Vec3 point) {
  if (busy() || !CanFlipForward()) return false;
  pageDragging = true;
  mode = FlipMode::RightToLeft;
  f = point;
  pivot_image(ClippingPlane, Vec2(1, 0.35f));
  // The leaf counts as turned from now on.
  currentPaper += 1;
  ShowPageNo();
  play_flip();
  // Needs pageDragging and the raised count first. Starting from 2, the count is now 3: papers[1]
  // shows on the left, papers[3] on the right, and papers[2] stays hidden until shown below as the
  // moving leaf.
  UpdatePages();
  const Paper& leaf = papers[size_t(currentPaper - 1)];
  Left = leaf.Front ? leaf.Front->get_component<engine::UiImage>() : nullptr;
  Right = leaf.Back ? leaf.Back->get_component<engine::UiImage>() : nullptr;
  const engine::Quat flat = BookPanel ? BookPanel->transform().rotation() : engine::Quat(1, 0, 0, 0);
  const Vec3 at = RightPageTransform ? RightPageTransform->transform().position() : Vec3(0.0f);
  if (engine::Object* l = image_object(Left)) {
    BookUtility::ShowPage(*l);
    l->set_active(true);
    pivot_image(Left, Vec2(0, 0));
    l->transform().set_position(at);
    l->transform().set_rotation(flat);
  }
  if (engine::Object* r = image_object(Right)) {
    BookUtility::ShowPage(*r);
    r->set_active(true);
    r->transform().set_position(at);
    r->transform().set_rotation(flat);
  }
  if (enableShadowEffect) show_image(Shadow, true);
  show_image(ClippingPlane, true);
  UpdateBookRTLToPoint(f);
  return true;
}

// The count stays put until Flip. With pageDragging set, UpdatePages already leaves out
// papers[currentPaper - 1], the leaf about to move.
bool LeafTurner::DragLeftPageToPoint(Vec3 point) {
  if (busy() || !CanFlipBackward()) return false;
  f = point;
  pageDragging = true;
  mode = FlipMode::LeftToRight;
  UpdatePages();
  pivot_image(ClippingPlane, Vec2(0, 0.35f));
  const Paper& leaf = papers[size_t(currentPaper - 1)];
  Right = leaf.Back ? leaf.Back->get_component<engine::UiImage>() : nullptr;
  Left = leaf.Front ? leaf.Front->get_component<engine::UiImage>() : nullptr;
  const engine::Quat flat = BookPanel ? BookPanel->transform().rotation() : engine::Quat(1, 0, 0, 0);
  const Vec3 at = LeftPageTransform ? LeftPageTransform->transform().position() : Vec3(0.0f);
  if (engine::Object* r = image_object(Right)) {
    BookUtility::ShowPage(*r);
    r->transform().set_position(at);
    r->transform().set_rotation(flat);
    r->transform().set_as_first_sibling();
  }
  if (engine::Object* l = image_object(Left)) {
    BookUtility::ShowPage(*l);
    l->set_active(true);
    pivot_image(Left, Vec2(1, 0));
    l->transform().set_position(at);
    l->transform().set_rotation(flat);
  }
  if (enableShadowEffect) show_image(ShadowLTR, true);
  show_image(ClippingPlane, true);
  UpdateBookLTRToPoint(f);
  return true;
}

// --- The poses ---

void LeafTurner::pose(Vec3 follow) {
  if (mode == FlipMode::RightToLeft)
    UpdateBookRTLToPoint(follow);
  else
    UpdateBookLTRToPoint(follow);
}

// Solves the fold in panel space, places the clip, then places the faces relative to it. With the
// clip, panel or a face missing it stops, though mode and f are already stored.
void LeafTurner::UpdateBookRTLToPoint(Vec3 followLocation) {
  mode = FlipMode::RightToLeft;
  f = followLocation;
  engine::Object* clip = image_object(ClippingPlane);
  engine::Object* panel = BookPanel ? &BookPanel->object() : nullptr;
  if (!clip || !panel || !Left || !Right) return;
  engine::Transform& ct = clip->transform();
  if (enableShadowEffect) {
    if (engine::Object* s = image_object(Shadow)) {
      s->transform().set_parent(&ct, true);
      s->transform().set_local_position(Vec3(0.0f));
      s->transform().set_local_rotation(engine::Quat(1, 0, 0, 0));
    }
    if (engine::Object* s = image_object(ShadowLTR)) {
      s->transform().set_parent(&Left->transform(), true);
      engine::RectTransform::of(*s).set_anchored_position(Vec2(0.0f));
      s->transform().set_local_rotation(engine::Quat(1, 0, 0, 0));
      s->set_active(true);
    }
  }
  Right->transform().set_parent(&ct, true);
  // Kept out of the clip while the clip moves, so it is not carried along; it goes back in once
  // Right is placed.
  Left->transform().set_parent(&panel->transform(), true);

  const CurlPoints p = points_of(*this);
  c = constrain_corner(p, f);
  Vec3 t1;
  const float z = forward_clip_angle(fold_angle(p, c, ebr, t1));

  set_local_z(ct, z);
  place_on_panel(ct, t1);
  if (engine::Object* s = image_object(RightPageShadow)) {
    set_local_z(s->transform(), z);
    place_on_panel(s->transform(), t1);
  }
  place_on_panel(Right->transform(), c);
  // Right is a child of the clip, so the clip's own turn is taken off: if the line from c to t1
  // runs at 50 degrees and z is 20, a local 30 adds up to 50. The clip must be set before this.
  set_local_z(Right->transform(), std::atan2(t1.y - c.y, t1.x - c.x) * kCurlDegrees - z);

  Left->transform().set_parent(&ct, true);
  Left->transform().set_as_first_sibling();
  if (engine::Object* s = image_object(Shadow)) s->transform().set_parent(&Right->transform(), true);
}

// Mirrors the forward pose: the faces swap roles and the fold is measured from ebl.
void LeafTurner::UpdateBookLTRToPoint(Vec3 followLocation) {
  mode = FlipMode::LeftToRight;
  f = followLocation;
  engine::Object* clip = image_object(ClippingPlane);
  engine::Object* panel = BookPanel ? &BookPanel->object() : nullptr;
  if (!clip || !panel || !Left || !Right) return;
  engine::Transform& ct = clip->transform();
  if (enableShadowEffect) {
    if (engine::Object* s = image_object(ShadowLTR)) {
      s->transform().set_parent(&ct, true);
      s->transform().set_local_position(Vec3(0.0f));
      s->transform().set_local_rotation(engine::Quat(1, 0, 0, 0));
    }
    if (engine::Object* s = image_object(Shadow)) {
      s->transform().set_parent(&Right->transform(), true);
      engine::RectTransform::of(*s).set_anchored_position(Vec2(0.0f));
      s->transform().set_local_rotation(engine::Quat(1, 0, 0, 0));
      s->set_active(true);
    }
  }
  Left->transform().set_parent(&ct, true);
  Right->transform().set_parent(&panel->transform(), true);

  const CurlPoints p = points_of(*this);
  c = constrain_corner(p, f);
  Vec3 t1;
  const float z = backward_clip_angle(fold_angle(p, c, ebl, t1));

  set_local_z(ct, z);
  place_on_panel(ct, t1);
  if (engine::Object* s = image_object(LeftPageShadow)) {
    set_local_z(s->transform(), z);
    place_on_panel(s->transform(), t1);
  }
  place_on_panel(Left->transform(), c);
  // The extra 180 is there because Left hangs from its lower-right corner: with t1 straight to the
  // left of c the line runs at 180 degrees, and the page comes out unrotated.
  set_local_z(Left->transform(), std::atan2(t1.y - c.y, t1.x - c.x) * kCurlDegrees - 180 - z);

  Right->transform().set_parent(&ct, true);
  Right->transform().set_as_first_sibling();
  if (engine::Object* s = image_object(ShadowLTR)) s->transform().set_parent(&Left->transform(), true);
}

// --- Release, completion and falling back ---

void LeafTurner::ReleasePage() {
  if (!pageDragging) return;
  pageDragging = false;
  heldPointer_ = kNoPointer;
  const float dl = glm::length(Vec2(c - ebl)), dr = glm::length(Vec2(c - ebr));
  const bool forward = mode == FlipMode::RightToLeft;
  // Nearer the side it started from, the leaf rolls back; exactly halfway completes.
  const bool falls_back = (dr < dl && forward) || (dl < dr && !forward);
  // A forward turn falling back and a backward one completing both end at ebr, the other two cases
  // at ebl. With dr 300 and dl 500, either direction goes to ebr.
  const Vec3 target = falls_back == forward ? ebr : ebl;
  tween_to(target, !falls_back);
}

// The 0.98 scales about the panel's origin, so a corner at 400 is approached only to 392 before
// the finish lays the page flat. Nothing else may start a Tween on this object meanwhile: it would
// replace the finish, and tweening would stay set.
void LeafTurner::tween_to(Vec3 target, bool completes) {
  tweening = true;
  engine::Handle<LeafTurner> self(this);
  Tween::ValueTo(
      object(), f, target * 0.98f, kReleaseSeconds,
      [self](Vec3 v) {
        if (self) self->pose(v);
      },
      [self, completes] {
        if (!self) return;
        if (completes) {
          self->Flip();
        } else {
          self->fall_back();
        }
      });
}

void LeafTurner::Flip() {
  pageDragging = false;
  heldPointer_ = kNoPointer;
  // A forward turn was counted and sounded when it began, so only a backward one does so here.
  if (mode == FlipMode::LeftToRight) {
    currentPaper -= 1;
    ShowPageNo();
    play_flip();
  }
  if (BookPanel) {
    engine::Transform& pt = BookPanel->transform();
    if (Left) Left->transform().set_parent(&pt, true);
    if (Right) Right->transform().set_parent(&pt, true);
  }
  // Undoes the lower-right pivot of a backward turn. It must precede UpdatePages, because a
  // position set on a page places its pivot.
  pivot_image(Left, Vec2(0, 0));
  UpdatePages();
  show_image(Shadow, false);
  show_image(ShadowLTR, false);
  show_image(ClippingPlane, false);
  tweening = false;
  OnFlip.invoke();
}

// Only a forward turn had changed the count, so only that is taken back. OnFlip is not invoked, as
// no turn was completed.
void LeafTurner::fall_back() {
  if (mode == FlipMode::RightToLeft) {
    currentPaper -= 1;
    ShowPageNo();
    play_flip();
  }
  if (BookPanel) {
    engine::Transform& pt = BookPanel->transform();
    if (Right) Right->transform().set_parent(&pt, true);
    if (Left) Left->transform().set_parent(&pt, true);
  }
  pivot_image(Left, Vec2(0, 0));
  tweening = false;
  show_image(Shadow, false);
  show_image(ShadowLTR, false);
  // The empty mask goes too: nothing is left to clip.
  show_image(ClippingPlane, false);
  UpdatePages();
}

// --- Leaf layout ---

void LeafTurner::UpdatePages() {
  if (!BookPanel) return;
  engine::Transform& pt = BookPanel->transform();
  const int n = int(papers.size());
  // Index of the top paper on the left. During a drag papers[currentPaper - 1] is the moving leaf,
  // so the one before it is on top; -1 means the left side is empty.
  const int p = pageDragging ? currentPaper - 2 : currentPaper - 1;
  for (const Paper& leaf : papers)
    for (engine::Object* side : {leaf.Front.get(), leaf.Back.get()})
      if (side) {
        side->transform().set_parent(&pt, true);
        BookUtility::HidePage(*side);
      }
  const auto lay = [&](engine::Object* side, int index, const engine::Handle<engine::RectTransform>& where) {
    if (!side) return;
    BookUtility::ShowPage(*side);
    side->transform().set_sibling_index(std::max(index, 0));
    if (where) BookUtility::CopyTransform(where->transform(), side->transform());
  };
  const int cp = std::clamp(currentPaper, 0, n);
  // See-through pages let those beneath show, so both whole stacks are laid; otherwise the top
  // page of each side is enough.
  if (hasTransparentPages) {
    for (int i = 0; i <= std::min(p, n - 1); ++i) lay(papers[size_t(i)].Back.get(), i, LeftPageTransform);
    // Runs downwards so the lowest paper gets the highest place. With 5 papers, a count of 2 and p
    // at 1, the left takes places 0 and 1, then papers[4], papers[3] and papers[2] take 2, 3 and
    // 4.
    for (int i = n - 1; i >= cp; --i) lay(papers[size_t(i)].Front.get(), n - i + p, RightPageTransform);
  } else {
    if (p >= 0 && p < n) lay(papers[size_t(p)].Back.get(), 0, LeftPageTransform);
    if (cp < n) lay(papers[size_t(cp)].Front.get(), p - cp + n, RightPageTransform);
  }
  const auto hide_shadow = [&](const engine::Handle<engine::UiImage>& s) {
    if (!s) return;
    s->object().set_active(false);
    s->transform().set_parent(&pt, true);
  };
  // As a child of the page the shadow moves with it; with no page on that side it is switched off
  // and returned to the panel.
  const auto lay_shadow = [&](const engine::Handle<engine::UiImage>& s, engine::Object* page) {
    if (!s) return;
    if (!page) {
      hide_shadow(s);
      return;
    }
    s->object().set_active(true);
    s->transform().set_parent(&page->transform(), true);
    engine::RectTransform::of(s->object()).set_anchored_position(Vec2(0.0f));
    s->transform().set_local_rotation(engine::Quat(1, 0, 0, 0));
  };
  if (!enableShadowEffect) {
    hide_shadow(LeftPageShadow);
    hide_shadow(RightPageShadow);
    return;
  }
  lay_shadow(LeftPageShadow, p >= 0 && p < n ? papers[size_t(p)].Back.get() : nullptr);
  lay_shadow(RightPageShadow,
             currentPaper >= 0 && currentPaper < n ? papers[size_t(currentPaper)].Front.get() : nullptr);
}

}  // namespace kit
