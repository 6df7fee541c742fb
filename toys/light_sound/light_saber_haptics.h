#pragma once
// The light saber's pulses, sent only while the game's vibration switch is on.
#include "engine/core/engine.h"
#include "engine/haptics/haptics.h"
#include "shell/switches.h"

namespace toys {

inline void saber_pulse(engine::Engine& e, engine::HapticKind kind) {
  if (shell::vibration_on(e)) e.service<engine::Haptics>().haptic(kind);
}

}  // namespace toys
