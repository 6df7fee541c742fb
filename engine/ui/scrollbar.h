#pragma once
// A bar with a handle whose position (value 0..1) and length (size 0..1)
// show how far a scroll view is scrolled and how much of it is in view.
// Dragging the handle moves the value; pressing the track steps a page.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class ScrollbarDirection { left_to_right, right_to_left, bottom_to_top, top_to_bottom };

class Scrollbar final : public Cloneable<Scrollbar, Selectable>,
                        public InitializePotentialDragHandler,
                        public BeginDragHandler,
                        public DragHandler {
 public:
  Handle<RectTransform> handle_rect;
  ScrollbarDirection direction = ScrollbarDirection::bottom_to_top;
  int number_of_steps = 0;  // 0: continuous
  UiEvent<float> on_value_changed;

  [[nodiscard]] float value() const;
  void set_value(float v);  // clamped to 0..1; listeners hear only a change
  void set_value_without_notify(float v);
  [[nodiscard]] float size() const { return size_; }
  void set_size(float s);

  void on_pointer_down(PointerEventData& data) override;
  void on_initialize_potential_drag(PointerEventData& data) override;
  void on_begin_drag(PointerEventData& data) override;
  void on_drag(PointerEventData& data) override;

  void update_visuals();
  // Counts value changes that listeners heard, so a scroll view that drives
  // this bar can tell a move made by the bar (or the game) from its own.
  [[nodiscard]] uint64_t change_count() const { return changes_; }

 protected:
  void on_enable() override;

 private:
  [[nodiscard]] int axis() const {
    return direction == ScrollbarDirection::left_to_right || direction == ScrollbarDirection::right_to_left ? 0 : 1;
  }
  [[nodiscard]] bool reversed() const {
    return direction == ScrollbarDirection::right_to_left || direction == ScrollbarDirection::top_to_bottom;
  }
  void set(float v, bool notify);
  void drag_to(Vec2 screen);

  float value_ = 0, size_ = 0.2f;
  Vec2 grab_offset_{0.0f};
  bool grabbed_ = false;  // the press landed on the handle
  uint64_t changes_ = 0;
};

}  // namespace engine
