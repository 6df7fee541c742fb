#pragma once
// What every popper shares: the flat picture of a silicone dome, up or
// pressed in; the candy wash that sweeps over a finished board; the pops
// and the chime of a board done.
#include <vector>

#include "art/canvas.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/image.h"

namespace art {

// A dome of radius `r` pixels centred at `at`, lit from the upper left, in
// `color`: standing up with its shade and sheen, or pressed into a cup.
void paint_pop_dome(engine::Image& img, glm::vec2 at, float r, engine::Color color, bool pressed);

// The fill wash (w x h pixels): violet at the bottom through blue and pink
// to yellow at a wavy, foamy crest, its trailing edge fading out.
[[nodiscard]] engine::Image paint_pop_wash(int w, int h);

// Pops of a dome, a little different each; the first is the board's own.
[[nodiscard]] const std::vector<engine::ClipPtr>& pop_dome_clips();
// A board done.
[[nodiscard]] const engine::ClipPtr& pop_success_clip();

}  // namespace art
