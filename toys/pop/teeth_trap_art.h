#pragma once
// The teeth trap's look: a wide-open cartoon mouth (glossy red lips, a dark
// throat, pink gums and a tongue), its two rows of ivory teeth, the mouth
// snapped shut on its clenched teeth, the orange-and-yellow blast, the
// backdrop, the sounds and the menu picture. Designs are laid out in design
// units, a hundred to a world unit, with +y up and the mouth's centre at 0.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace toys::teeth {

using Vec2 = glm::vec2;

// Design units per world unit.
inline constexpr float kDesignPerUnit = 100;

// One tooth's place: its centre, its size against a front tooth, and its row.
struct ToothSpot {
  Vec2 at;
  float size = 1;
  bool upper = true;
};

// The teeth, upper row first, each row from the left.
[[nodiscard]] const std::vector<ToothSpot>& tooth_spots();
// A tooth's half width and half height at size 1.
inline constexpr Vec2 kToothHalf{45, 55};

// Pictures painted onto `img` at `centre` with `scale` pixels per design unit.
void paint_mouth_open(engine::Image& img, Vec2 centre, float scale);
void paint_tooth(engine::Image& img, Vec2 centre, float scale, const ToothSpot& spot);
void paint_mouth_shut(engine::Image& img, Vec2 centre, float scale);
void paint_blast(engine::Image& img, Vec2 centre, float scale);

// --- The scene's sprites, centred on their design's origin ---
[[nodiscard]] engine::SpritePtr mouth_open_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr mouth_shut_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr tooth_sprite(engine::Engine& e, const ToothSpot& spot);
[[nodiscard]] engine::SpritePtr blast_sprite(engine::Engine& e);
// The backdrop: 10.8 x 19.2 world units at scale 1.
[[nodiscard]] engine::SpritePtr backdrop_sprite(engine::Engine& e);

// --- Sounds ---
[[nodiscard]] const engine::ClipPtr& tooth_pop_clip();
[[nodiscard]] const engine::ClipPtr& snap_clip();
[[nodiscard]] const engine::ClipPtr& blast_clip();

// The menu picture (square, any size): the open mouth with two teeth out.
void paint_thumbnail(engine::Image& img);

}  // namespace toys::teeth
