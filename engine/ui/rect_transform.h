#pragma once
// The rectangle of a UI object, laid out inside its parent's rectangle.
//
// Anchors (0..1 of the parent rectangle) say which part of the parent the
// rectangle follows; size_delta is the size beyond the anchors' span; the
// pivot (0..1 of the own rectangle) is the point the transform's position
// stands on, and anchored_position is where the pivot sits relative to the
// anchors. The object's Transform stays the truth for position, rotation and
// scale: the rect writes its local x and y from the layout, and reads moves
// made to the Transform directly back into anchored_position. Adding a rect
// to an object puts it at its anchored position (0: on the anchor point).
#include <array>

#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/transform.h"

namespace engine {

class RectTransform final : public Cloneable<RectTransform, Component> {
 public:
  // The object's rect, added when missing.
  static RectTransform& of(Object& o);

  [[nodiscard]] Vec2 anchor_min() const { return anchor_min_; }
  [[nodiscard]] Vec2 anchor_max() const { return anchor_max_; }
  [[nodiscard]] Vec2 pivot() const { return pivot_; }
  [[nodiscard]] Vec2 anchored_position() const;
  [[nodiscard]] Vec2 size_delta() const { return size_delta_; }
  void set_anchor_min(Vec2 v);
  void set_anchor_max(Vec2 v);
  void set_anchors(Vec2 min, Vec2 max);
  void set_pivot(Vec2 v);
  void set_anchored_position(Vec2 v);
  void set_size_delta(Vec2 v);

  // Conveniences: a fixed size at one anchor point, or filling the parent
  // with insets (left, bottom, right, top).
  void set_size(Vec2 size);
  void set_size_with_current_anchors(int axis, float size);
  void stretch(glm::vec4 insets = glm::vec4(0.0f));

  // The rectangle in the object's local space (x, y from the pivot).
  [[nodiscard]] Rect rect() const;
  [[nodiscard]] Vec2 size() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  [[nodiscard]] std::array<Vec3, 4> world_corners() const;
  [[nodiscard]] RectTransform* parent_rect() const;

  // Writes the local position from the layout, here and in every child rect.
  // Setters call it; the UI system calls it on every canvas each frame so a
  // parent that changed size moves its children.
  void apply_layout();
  // The same for this rect alone, its children left as they are, given its
  // parent's rect (the UI system lays a canvas out parents first from its own
  // list, so no rect walks up its parents again). Returns this rect.
  Rect apply_own_layout(const Rect& parent);
  Rect apply_own_layout() { return apply_own_layout(parent_rect_local()); }

 protected:
  void on_attached() override;
  // Where the object now stands in its new parent's rect: the anchored
  // position is measured from that parent's anchors, so the next layout
  // leaves the object where it was.
  void on_reparented_keeping_world() override;

 private:
  [[nodiscard]] Rect parent_rect_local() const;
  [[nodiscard]] Vec2 size_in(const Rect& parent) const;
  void apply_layout_in(const Rect& parent);
  [[nodiscard]] Vec2 anchor_reference(const Rect& parent) const;
  void sync_from_transform() const;

  Vec2 anchor_min_{0.5f}, anchor_max_{0.5f}, pivot_{0.5f};
  mutable Vec2 anchored_position_{0.0f};
  Vec2 size_delta_{100.0f, 100.0f};
  mutable Vec2 written_local_{0.0f};  // the local x, y last written, to notice moves of the Transform
};

}  // namespace engine
