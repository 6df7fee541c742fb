#pragma once
// The pea pods' look: a glossy open pod, split down its middle to show the
// pale inside, round bright peas with a sheen, the small dimple a pea leaves,
// the mint backdrop and the menu picture. Pods are laid out in pod units
// with +y up, the pod's middle at the origin.
#include <array>

#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace toys::peas {

// The pod's half size and its peas' radius and places, in pod units.
inline constexpr float kPodHalfWidth = 0.28f, kPodHalfHeight = 0.8f;
inline constexpr float kPeaRadius = 0.115f;
inline constexpr std::array<float, 5> kPeaY{0.5f, 0.25f, 0.0f, -0.25f, -0.5f};
// Pixels per pod unit in the painted pictures.
inline constexpr float kPixelsPerUnit = 360;

[[nodiscard]] engine::SpritePtr pod_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr pea_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr empty_place_sprite(engine::Engine& e);
// The backdrop: 10.8 x 19.2 world units at scale 1.
[[nodiscard]] engine::SpritePtr backdrop_sprite(engine::Engine& e);

// The menu picture (square, any size): two pods, one pea hopping out.
void paint_thumbnail(engine::Image& img);

}  // namespace toys::peas
