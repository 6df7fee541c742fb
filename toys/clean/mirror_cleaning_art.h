#pragma once
// Mirror cleaning's look and voice: a tiled bathroom wall, four mirrors (a
// wooden rounded rectangle, a gold oval, a pink round one and a violet arch)
// with their glass and their grime, the cloth that wipes (a brush of bristle
// streaks), sparkles, the bar's cards, the squeaky wiping loop, the clean
// chime and the menu thumbnail. World units are 100 reference pixels.
#include <string>
#include <vector>

#include "art/canvas.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/texture.h"
#include "kit/erase_mask.h"

namespace toys::mirror_art {

using engine::Color;
using engine::Image;
using Vec2 = glm::vec2;

enum class GlassShape { rounded, oval, round, arch };

struct MirrorDesign {
  std::string name;
  GlassShape shape;
  Color frame;
  bool metal = false;
};
[[nodiscard]] const std::vector<MirrorDesign>& designs();

// The glass, in world units, and its pictures' sizes in pixels.
inline constexpr float kGlassWidth = 6.4f, kGlassHeight = 8.0f;
inline constexpr float kFrameBorder = 0.5f;
inline constexpr int kGlassPx = 320;   // glass picture width (height in proportion)
inline constexpr int kGrimePx = 240;   // grime picture width: the mask's resolution
inline constexpr float kBrushPx = 46;  // the cloth, in grime pixels

// The glass's outline in a picture of w by h pixels.
[[nodiscard]] art::Shape glass_shape(GlassShape s, float w, float h, float inset = 0);

[[nodiscard]] Image backdrop_image(int w, int h);
[[nodiscard]] Image frame_image(const MirrorDesign& d, int w, int h, float border_px);
[[nodiscard]] Image glass_image(const MirrorDesign& d, int w, int h);
[[nodiscard]] Image grime_image(const MirrorDesign& d, int w, int h, uint32_t seed);
[[nodiscard]] Image cloth_brush_image(int w, int h);
[[nodiscard]] Image shine_image(int w, int h);
[[nodiscard]] Image sparkle_image(int size);
// A small mirror for its card.
[[nodiscard]] Image card_mirror_image(const MirrorDesign& d, int size);

void paint_thumbnail(Image& img);

// --- The scene's art, painted once per run ---
[[nodiscard]] engine::SpritePtr backdrop_sprite(engine::Engine& e);  // 10.7 by 19 units
[[nodiscard]] engine::SpritePtr frame_sprite(engine::Engine& e, int index);
[[nodiscard]] engine::SpritePtr glass_sprite(engine::Engine& e, int index);
[[nodiscard]] engine::SpritePtr grime_sprite(engine::Engine& e, int index);
[[nodiscard]] engine::SpritePtr shine_sprite(engine::Engine& e);
[[nodiscard]] engine::TexturePtr sparkle_texture(engine::Engine& e);
[[nodiscard]] engine::SpritePtr card_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr card_mirror_sprite(engine::Engine& e, int index);
[[nodiscard]] engine::SpritePtr restart_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr cloth_sprite(engine::Engine& e);
[[nodiscard]] kit::EraseBrushPtr cloth_brush();

struct MirrorClips {
  engine::ClipPtr wipe;   // the squeaky rub, looped without a seam
  engine::ClipPtr chime;  // clean
};
[[nodiscard]] const MirrorClips& clips();

}  // namespace toys::mirror_art
