#pragma once
// The rising bubbles' look: iridescent soap bubbles (a clear film with a
// rainbow sheen that thickens toward the rim, and a window of light on
// top), the spray of droplets a popped bubble leaves, a bright aqua
// backdrop with soft glints of light, the pop and the menu picture.
#include <cstddef>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace toys::bubbles {

// The bubble kinds, from the biggest; each has its own sheen.
inline constexpr size_t kBubbleKinds = 3;
// A kind's radius in world units.
[[nodiscard]] float bubble_radius(size_t kind);

// A bubble of radius r pixels centred at (cx, cy), its sheen turned by `hue`.
void paint_bubble(engine::Image& img, float cx, float cy, float r, float hue);

[[nodiscard]] engine::SpritePtr bubble_sprite(engine::Engine& e, size_t kind);
// The burst: a ring of droplets the size of the biggest bubble (scaled down for the others).
[[nodiscard]] engine::SpritePtr burst_sprite(engine::Engine& e);
// The backdrop: 10.8 x 19.2 world units.
[[nodiscard]] engine::SpritePtr backdrop_sprite(engine::Engine& e);
// A bubble's pop: short, bright and wet.
[[nodiscard]] engine::ClipPtr pop_clip();

// The menu picture (square, any size): bubbles of every sheen rising.
void paint_thumbnail(engine::Image& img);

}  // namespace toys::bubbles
