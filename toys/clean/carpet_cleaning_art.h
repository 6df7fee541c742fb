#pragma once
// Carpet cleaning's look and voice: a parquet floor, two rugs (a red one with
// a gold medallion and a teal one with a coral star) with their rolls, four
// layers of dirt (dust and crumbs, stains, grime, soap haze), the wet sheen,
// four tools (a vacuum nozzle, a stain spray, a scrub brush and a water gun),
// the hint hand, particles, the clips and the menu thumbnail. World units
// are 100 reference pixels.
#include <string>

#include "art/canvas.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/texture.h"
#include "kit/erase_mask.h"

namespace toys::carpet_art {

using engine::Color;
using engine::Image;
using Vec2 = glm::vec2;

inline constexpr float kRugWidth = 7.6f, kRugHeight = 9.5f;  // world units
inline constexpr int kRugPx = 200;                           // rug and dirt pictures' width
inline constexpr int kRugPxHigh = 250;
inline constexpr float kToolReach = 1.8f;  // the tools' working width, world units

struct RugDesign {
  Color field, border, band, medallion;
};
[[nodiscard]] const RugDesign& rug_design(int rug);

[[nodiscard]] Image floor_image(int w, int h);
[[nodiscard]] Image rug_image(const RugDesign& d, int w, int h);
[[nodiscard]] Image roll_image(const RugDesign& d, int w, int h);
[[nodiscard]] Image dirt_image(int layer, int w, int h, uint32_t seed);
[[nodiscard]] Image wet_image(int w, int h);
[[nodiscard]] Image tool_image(int tool, int size);
void paint_thumbnail(Image& img);

[[nodiscard]] engine::SpritePtr floor_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr rug_sprite(engine::Engine& e, int rug);
[[nodiscard]] engine::SpritePtr roll_sprite(engine::Engine& e, int rug);
[[nodiscard]] engine::SpritePtr dirt_sprite(engine::Engine& e, int rug, int layer);
[[nodiscard]] engine::SpritePtr cover_sprite(engine::Engine& e, int rug);
[[nodiscard]] engine::SpritePtr wet_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr tool_sprite(engine::Engine& e, int tool);
[[nodiscard]] engine::SpritePtr hand_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr shadow_sprite(engine::Engine& e);
[[nodiscard]] engine::TexturePtr bubble_texture(engine::Engine& e);
[[nodiscard]] engine::TexturePtr sparkle_texture(engine::Engine& e);
[[nodiscard]] kit::EraseBrushPtr tool_brush();

struct CarpetClips {
  engine::ClipPtr unroll, finished;
  engine::ClipPtr loops[4];  // vacuum, spray, scrub, water
};
[[nodiscard]] const CarpetClips& clips();

}  // namespace toys::carpet_art
