#pragma once
// Input that arrives on the game clock: the --script actions and the --monkey
// storm, both in the 1080x1920 reference space, fed to the engine's Input in
// screen pixels.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/monkey.h"
#include "app/pointer_event.h"
#include "app/script.h"
#include "engine/core/engine.h"
#include "engine/core/geometry.h"

namespace app {

inline constexpr glm::vec2 reference_size{1080.0f, 1920.0f};
// The storm's fingers are numbered from here, so they never collide with the script's.
inline constexpr int monkey_first_finger = 10;

[[nodiscard]] glm::vec2 reference_to_screen(glm::vec2 reference_point, const engine::Screen& screen);

// One pointer event, converted, to the input service.
void feed_pointer(engine::Engine& e, const PointerEvent& event);

class TimedInput {
 public:
  TimedInput(std::vector<ScriptAction> script, std::optional<uint64_t> monkey_seed);

  // Feeds everything due by `now` (game seconds since the start of the run);
  // appends the script's screenshots that fall due.
  void advance(engine::Engine& e, double now, std::vector<std::string>& screenshots);

  [[nodiscard]] bool has_script() const { return has_script_; }
  [[nodiscard]] bool script_finished() const { return script_.finished(); }

 private:
  bool has_script_;
  ScriptPlayer script_;
  std::unique_ptr<MonkeyStorm> monkey_;
  std::vector<PointerEvent> pointer_;
  std::vector<glm::vec3> tilts_;
};

}  // namespace app
