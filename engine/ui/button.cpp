/*
 * Passes a pointer's click or one made in code through the same check before listeners run.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::on_pointer_click(PointerEventData&) {
  click();
}

void Button::click() {
  if (is_active_and_enabled() && is_interactable()) on_click.invoke();
}

}  // namespace engine
