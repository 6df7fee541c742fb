#pragma once
// Low-level pointer events in the 1080x1920 reference space (origin bottom left),
// produced by scripts and the monkey storm and fed to the input model by the app.
#include <glm/glm.hpp>

namespace app {

enum class PointerPhase { down, move, up };

struct PointerEvent {
  int finger = 0;
  PointerPhase phase = PointerPhase::down;
  glm::vec2 position{0.0f};
};

}  // namespace app
