#pragma once
// The base of every UI control: interactable or not, and a colour tint on
// its target graphic for its state (normal, highlighted under a pointer,
// pressed, disabled), faded over a short time.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace engine {

struct ColorBlock {
  Color normal{1.0f};
  Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  float color_multiplier = 1.0f;
  float fade_duration = 0.1f;  // seconds of unscaled time
};

enum class SelectionState { normal, highlighted, pressed, disabled };

class Selectable : public Behaviour,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
 public:
  Handle<Graphic> target_graphic;  // the graphic on the same object unless set
  ColorBlock colors;
  bool color_tint = true;

  [[nodiscard]] bool interactable() const { return interactable_; }
  void set_interactable(bool on) { interactable_ = on; }
  // Interactable, and allowed by every canvas group above it.
  [[nodiscard]] bool is_interactable() const;
  [[nodiscard]] SelectionState state() const;
  [[nodiscard]] bool is_pointer_inside() const { return inside_ > 0; }
  [[nodiscard]] bool is_pointer_down() const { return down_ > 0; }

  void on_pointer_down(PointerEventData& data) override;
  void on_pointer_up(PointerEventData& data) override;
  void on_pointer_enter(PointerEventData& data) override;
  void on_pointer_exit(PointerEventData& data) override;

 protected:
  void on_attached() override;
  void on_enable() override;
  void on_disable() override;
  void update() override;
  // The tint the state asks for, applied at once.
  void snap_tint();

 private:
  [[nodiscard]] Color target_tint() const;
  bool interactable_ = true;
  int inside_ = 0, down_ = 0;  // pointers over / pressing it
  Color fade_from_{1.0f}, fade_to_{1.0f};
  float fade_time_ = 0;
  bool fading_ = false;
};

}  // namespace engine
