#pragma once
// The light saber's synthesised clips: ignition (a rising saw sweep with a
// crackle), the hum (detuned saws looped without a seam), power-down (a
// falling sweep) and two swing whooshes (the hum bending up and back through
// a rush of air).
#include "engine/audio/audio_clip.h"

namespace toys::saber_sounds {

[[nodiscard]] engine::ClipPtr ignition();
[[nodiscard]] engine::ClipPtr hum();
[[nodiscard]] engine::ClipPtr power_down();
// variant 0 or 1: two different bends and rushes.
[[nodiscard]] engine::ClipPtr swing(int variant);

}  // namespace toys::saber_sounds
