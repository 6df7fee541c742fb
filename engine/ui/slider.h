#pragma once
// A value between min and max, set by pressing or dragging along the
// slider's track. The fill rect grows to the value; the handle stands on it.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class SliderDirection { left_to_right, right_to_left, bottom_to_top, top_to_bottom };

class Slider final : public Cloneable<Slider, Selectable>, public InitializePotentialDragHandler, public DragHandler {
 public:
  Handle<RectTransform> fill_rect;
  Handle<RectTransform> handle_rect;
  SliderDirection direction = SliderDirection::left_to_right;
  UiEvent<float> on_value_changed;

  [[nodiscard]] float min_value() const { return min_; }
  [[nodiscard]] float max_value() const { return max_; }
  void set_min_value(float v);
  void set_max_value(float v);
  [[nodiscard]] bool whole_numbers() const { return whole_; }
  void set_whole_numbers(bool on);

  [[nodiscard]] float value() const { return value_; }
  // Clamped to [min, max] (and rounded with whole numbers); listeners hear only a change.
  void set_value(float v);
  void set_value_without_notify(float v);
  [[nodiscard]] float normalized_value() const;
  void set_normalized_value(float n);

  void on_pointer_down(PointerEventData& data) override;
  void on_initialize_potential_drag(PointerEventData& data) override;
  void on_drag(PointerEventData& data) override;

  // Places the fill and handle for the value (done on every change).
  void update_visuals();

 protected:
  void on_enable() override;

 private:
  [[nodiscard]] int axis() const {
    return direction == SliderDirection::left_to_right || direction == SliderDirection::right_to_left ? 0 : 1;
  }
  [[nodiscard]] bool reversed() const {
    return direction == SliderDirection::right_to_left || direction == SliderDirection::top_to_bottom;
  }
  [[nodiscard]] float clamp_value(float v) const;
  [[nodiscard]] RectTransform* click_rect() const;
  void set(float v, bool notify);
  void update_drag(const PointerEventData& data);

  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
  Vec2 grab_offset_{0.0f};  // pointer minus handle centre, in the track's space
};

}  // namespace engine
