#pragma once
// A scroll view: content larger than its viewport, dragged with the finger,
// gliding on with inertia after release and springing back past its ends
// (elastic) or stopping at them (clamped). Scrollbars follow it and move it.
// Normalized positions run 0..1: vertically 1 is the top, 0 the bottom.
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class MovementType { unrestricted, elastic, clamped };

class ScrollRect final : public Cloneable<ScrollRect, Behaviour>,
                         public InitializePotentialDragHandler,
                         public BeginDragHandler,
                         public DragHandler,
                         public EndDragHandler,
                         public ScrollHandler {
 public:
  Handle<RectTransform> content;
  Handle<RectTransform> viewport;  // empty: the scroll view's own rect
  bool horizontal = true;
  bool vertical = true;
  MovementType movement_type = MovementType::elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float deceleration_rate = 0.135f;  // velocity kept after one second
  float scroll_sensitivity = 1.0f;
  Handle<Scrollbar> horizontal_scrollbar;
  Handle<Scrollbar> vertical_scrollbar;
  UiEvent<Vec2> on_value_changed;

  [[nodiscard]] Vec2 normalized_position();
  void set_normalized_position(Vec2 p);
  [[nodiscard]] float horizontal_normalized_position() { return normalized(0); }
  void set_horizontal_normalized_position(float v) { set_normalized(v, 0); }
  [[nodiscard]] float vertical_normalized_position() { return normalized(1); }
  void set_vertical_normalized_position(float v) { set_normalized(v, 1); }

  // Content units per second.
  [[nodiscard]] Vec2 velocity() const { return velocity_; }
  void set_velocity(Vec2 v) { velocity_ = v; }
  void stop_movement() { velocity_ = Vec2(0.0f); }
  [[nodiscard]] bool dragging() const { return dragging_; }

  void on_initialize_potential_drag(PointerEventData& data) override;
  void on_begin_drag(PointerEventData& data) override;
  void on_drag(PointerEventData& data) override;
  void on_end_drag(PointerEventData& data) override;
  void on_scroll(PointerEventData& data) override;

 protected:
  void on_attached() override { RectTransform::of(object()); }
  void on_disable() override;
  void late_update() override;

 private:
  struct Bounds {
    Vec2 min{0.0f}, max{0.0f};
    [[nodiscard]] Vec2 size() const { return max - min; }
    friend bool operator==(const Bounds&, const Bounds&) = default;
  };
  [[nodiscard]] RectTransform* view_rect() const;
  void update_bounds();
  [[nodiscard]] Vec2 calculate_offset(Vec2 delta) const;  // viewport space
  [[nodiscard]] Vec2 view_to_content(Vec2 v) const;
  [[nodiscard]] Vec2 content_to_view(Vec2 v) const;
  void set_content_position(Vec2 anchored);
  [[nodiscard]] float normalized(int axis);
  void set_normalized(float v, int axis);
  void follow_scrollbars();
  void update_scrollbars(Vec2 offset);
  void remember_state();
  [[nodiscard]] bool movable(int axis) const { return axis == 0 ? horizontal : vertical; }

  Bounds view_bounds_, content_bounds_, prev_view_, prev_content_;
  Vec2 velocity_{0.0f};
  Vec2 pointer_start_{0.0f}, content_start_{0.0f}, prev_position_{0.0f};
  bool dragging_ = false;
  bool has_prev_ = false;
  uint64_t seen_h_changes_ = 0, seen_v_changes_ = 0;
  Handle<Scrollbar> synced_h_, synced_v_;  // the bars last brought in line
};

}  // namespace engine
