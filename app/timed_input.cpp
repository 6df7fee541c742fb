/*
 * Gathers the input due by a given time, first from the script and then from the optional storm,
 * and passes each pointer event through one scaling step to the engine's Input.
 */
#include "app/timed_input.h"

#include "engine/input/input.h"

namespace app {

// Each axis scales on its own: on a 540x960 screen, (1080, 960) becomes (540, 480).
glm::vec2 reference_to_screen(glm::vec2 reference_point, const engine::Screen& screen) {
  // Both spaces put the origin at the bottom left.
  return reference_point * glm::vec2(float(screen.width), float(screen.height)) / reference_size;
}

void feed_pointer(engine::Engine& e, const PointerEvent& event) {
  auto& input = e.service<engine::Input>();
  const glm::vec2 p = reference_to_screen(event.position, e.service<engine::Screen>());
  switch (event.phase) {
    case PointerPhase::down:
      input.press(event.finger, p);
      break;
    case PointerPhase::move:
      input.move(event.finger, p);
      break;
    case PointerPhase::up:
      input.release(event.finger, p);
      break;
  }
}

// has_script_ is declared before script_, so it tests the vector before the move empties it.
TimedInput::TimedInput(std::vector<ScriptAction> script, std::optional<uint64_t> monkey_seed)
    : has_script_(!script.empty()), script_(std::move(script)) {
  // A seed of 0 still starts a storm; only an absent one leaves monkey_ null.
  if (monkey_seed) monkey_ = std::make_unique<MonkeyStorm>(*monkey_seed, reference_size);
}

void TimedInput::advance(engine::Engine& e, double now, std::vector<std::string>& screenshots) {
  pointer_.clear();
  tilts_.clear();
  script_.advance(now, pointer_, tilts_, screenshots);
  for (const PointerEvent& ev : pointer_) feed_pointer(e, ev);
  for (const glm::vec3& g : tilts_) e.service<engine::Input>().set_acceleration(g);
  if (monkey_) {
    // The script's events were already fed; left here, they would go out again under shifted
    // finger numbers.
    pointer_.clear();
    monkey_->advance(now, pointer_);
    for (PointerEvent ev : pointer_) {
      ev.finger += monkey_first_finger;
      feed_pointer(e, ev);
    }
  }
}

}  // namespace app
