#pragma once
// A control that calls its listeners when a pointer goes down and up on it.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button final : public Cloneable<Button, Selectable>, public PointerClickHandler {
 public:
  UiEvent<> on_click;
  void on_pointer_click(PointerEventData& data) override;
  // Clicks it from code (ignored when not interactable, as a pointer's would be).
  void click();
};

}  // namespace engine
