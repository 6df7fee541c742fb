/*
 * Computes a UI rectangle from its parent's and keeps it in step with the Transform. Setters take
 * in outside moves first, change their field, then run apply_layout(), which walks down the child
 * rects handing each its parent's fresh rect; the walk stops at a child without one.
 * written_local_ links the two sides: a local position that differs from it means someone moved
 * the Transform directly. Sizes are not cached, so size() and rect() climb the parent rects on
 * each call.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/object.h"

namespace engine {

RectTransform& RectTransform::of(Object& o) {
  if (auto* r = o.get_component<RectTransform>()) return *r;
  return *o.add_component<RectTransform>();
}

void RectTransform::on_attached() {
  // A new rect stands at its anchored position (the anchor point by default);
  // a copied one is already where its fields say.
  written_local_ = Vec2(transform().local_position());
  apply_layout();
}

// Solves the layout backwards: the position is kept and the anchored position is derived from it.
// Recording written_local_ too stops the next sync from counting the change of parent as a move.
void RectTransform::on_reparented_keeping_world() {
  const Vec2 local(transform().local_position());
  anchored_position_ = local - anchor_reference(parent_rect_local());
  written_local_ = local;
}

RectTransform* RectTransform::parent_rect() const {
  if (!attached()) return nullptr;
  Transform* p = transform().parent();
  return p ? p->object().get_component<RectTransform>() : nullptr;
}

Rect RectTransform::parent_rect_local() const {
  const RectTransform* p = parent_rect();
  return p ? p->rect() : Rect{};
}

// A parent 200 wide with anchors 0 to 1 and a size delta of -20 gives a width of 180.
Vec2 RectTransform::size_in(const Rect& pr) const {
  return Vec2(pr.width, pr.height) * (anchor_max_ - anchor_min_) + size_delta_;
}

Vec2 RectTransform::size() const {
  return size_in(parent_rect_local());
}

Rect RectTransform::rect() const {
  const Vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// With spread anchors the reference point lies between them in proportion to the pivot; with equal
// anchors it is simply that point.
Vec2 RectTransform::anchor_reference(const Rect& pr) const {
  const Vec2 anchor = anchor_min_ + (anchor_max_ - anchor_min_) * pivot_;
  return Vec2(pr.x, pr.y) + Vec2(pr.width, pr.height) * anchor;
}

// Adds the outside move to the anchored position: last written x 10, now 15, so it grows by 5.
// Const getters call this, which is why both fields are mutable.
void RectTransform::sync_from_transform() const {
  if (!attached()) return;
  const Vec2 local(transform().local_position());
  if (local != written_local_) {
    anchored_position_ += local - written_local_;
    written_local_ = local;
  }
}

Vec2 RectTransform::anchored_position() const {
  sync_from_transform();
  return anchored_position_;
}

Rect RectTransform::apply_own_layout(const Rect& parent) {
  const Vec2 s = size_in(parent);
  const Rect own{-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
  if (!attached()) return own;
  sync_from_transform();
  const Vec2 want = anchor_reference(parent) + anchored_position_;
  const Vec3 local = transform().local_position();
  // Layout owns x and y only; z is carried over.
  if (Vec2(local) != want) transform().set_local_position(Vec3(want, local.z));
  written_local_ = want;
  return own;
}

void RectTransform::apply_layout() {
  if (attached()) apply_layout_in(parent_rect_local());
}

void RectTransform::apply_layout_in(const Rect& parent) {
  const Rect own = apply_own_layout(parent);
  for (Transform* c : transform().children())
    if (auto* r = c->object().get_component<RectTransform>()) r->apply_layout_in(own);
}

void RectTransform::set_anchor_min(Vec2 v) {
  sync_from_transform();
  anchor_min_ = v;
  apply_layout();
}
void RectTransform::set_anchor_max(Vec2 v) {
  sync_from_transform();
  anchor_max_ = v;
  apply_layout();
}
void RectTransform::set_anchors(Vec2 min, Vec2 max) {
  sync_from_transform();
  anchor_min_ = min;
  anchor_max_ = max;
  apply_layout();
}
void RectTransform::set_pivot(Vec2 v) {
  sync_from_transform();
  pivot_ = v;
  apply_layout();
}
// The sync must come before the assignment, or the one inside apply_layout() would add a pending
// Transform move on top of the new value.
void RectTransform::set_anchored_position(Vec2 v) {
  sync_from_transform();
  anchored_position_ = v;
  apply_layout();
}
void RectTransform::set_size_delta(Vec2 v) {
  sync_from_transform();
  size_delta_ = v;
  apply_layout();
}

void RectTransform::set_size(Vec2 s) {
  const Rect pr = parent_rect_local();
  set_size_delta(s - Vec2(pr.width, pr.height) * (anchor_max_ - anchor_min_));
}

void RectTransform::set_size_with_current_anchors(int axis, float s) {
  const Rect pr = parent_rect_local();
  const float parent = axis == 0 ? pr.width : pr.height;
  Vec2 d = size_delta_;
  // Parent 200 wide, anchors 0 to 0.5, wanted width 150: the anchors span 100, so the delta
  // becomes 50.
  d[axis] = s - parent * (anchor_max_[axis] - anchor_min_[axis]);
  set_size_delta(d);
}

void RectTransform::stretch(glm::vec4 insets) {
  sync_from_transform();
  anchor_min_ = Vec2(0.0f);
  anchor_max_ = Vec2(1.0f);
  const Vec2 lo(insets.x, insets.y), hi(insets.z, insets.w);
  size_delta_ = -(lo + hi);
  // Offsets the pivot so the edges land on the insets: left 10, right 30 and pivot 0.5 give 5 - 15
  // = -10.
  anchored_position_ = lo * (Vec2(1.0f) - pivot_) - hi * pivot_;
  apply_layout();
}

std::array<Vec3, 4> RectTransform::world_corners() const {
  const Rect r = rect();
  const Transform& t = transform();
  return {t.transform_point({r.x, r.y, 0}), t.transform_point({r.x, r.y + r.height, 0}),
          t.transform_point({r.x + r.width, r.y + r.height, 0}), t.transform_point({r.x + r.width, r.y, 0})};
}

}  // namespace engine
