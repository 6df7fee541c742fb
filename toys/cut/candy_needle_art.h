#pragma once
// The candy needle's look and voice, from the art kit: four honeycomb candies
// (a circle, a triangle, a star and a heart pressed in), each cut into its
// outer segments and its shape, with the trace zones and the ways the broken
// parts slide; the tin they lie in, the tablecloth, the needle, the next
// button, the cards, the confetti, the scratch loop, the snaps and the chime,
// and the menu thumbnail. World units are pixels of the 1080 x 1920 reference.
#include <memory>
#include <string>
#include <vector>

#include "art/canvas.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace toys::candy_art {

using Vec2 = glm::vec2;

inline constexpr float kCandyRadius = 330;
inline constexpr int kSegments = 8;        // outer segments of every candy
inline constexpr int kOutlineZones = 48;   // trace zones round every shape
inline constexpr float kZoneRadius = 24;   // of every trace zone
inline constexpr float kNeedleRadius = 9;  // of the needle's point

enum class CandyShape { circle, triangle, star, heart };

struct ShapeInfo {
  std::string name;
  CandyShape shape;
};
// The shapes, in item order.
[[nodiscard]] const std::vector<ShapeInfo>& shapes();

// The pressed-in shape about the candy's middle (candy space: world units from its centre).
[[nodiscard]] art::Shape pressed_shape(CandyShape s);

// Where the parts of a candy lie, in candy space: each part's middle (where
// its picture is centred), its zones and the point it slides to when it breaks.
struct CandyPartLayout {
  Vec2 centre{0.0f};
  std::vector<Vec2> zones;
  Vec2 away{0.0f};
  Vec2 size{0.0f};  // of its picture, world units
};
struct CandyLayout {
  std::vector<CandyPartLayout> pieces;  // kSegments of them, round from the right
  CandyPartLayout inner;                // the shape
};
[[nodiscard]] const CandyLayout& layout(int shape);

// --- Pictures ---
[[nodiscard]] engine::SpritePtr piece_sprite(engine::Engine& e, int shape, int piece);
[[nodiscard]] engine::SpritePtr inner_sprite(engine::Engine& e, int shape);
// The groove along the shape, drawn over the candy, centred on it.
[[nodiscard]] engine::SpritePtr outline_sprite(engine::Engine& e, int shape);
// The candy's soft shadow in the tin.
[[nodiscard]] engine::SpritePtr candy_shadow_sprite(engine::Engine& e);
// The round tin the candy lies in, 920 units across.
[[nodiscard]] engine::SpritePtr tin_sprite(engine::Engine& e);
// The tablecloth: 10.7 x 19 world units at scale 1.
[[nodiscard]] engine::SpritePtr tablecloth_sprite(engine::Engine& e);
// The needle: its point at the pivot, leaning up to the right.
[[nodiscard]] engine::SpritePtr needle_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr next_button_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr card_picture(engine::Engine& e, int shape);
[[nodiscard]] engine::SpritePtr card_face(engine::Engine& e);
[[nodiscard]] engine::TexturePtr confetti_texture(engine::Engine& e);
// Golden crumbs that fly when a part breaks.
[[nodiscard]] engine::TexturePtr crumb_texture(engine::Engine& e);

void paint_thumbnail(engine::Image& img);

// The scratch of a needle on sugar, looped without a seam; the snap of a
// breaking part; the celebration.
struct Sounds {
  engine::ClipPtr scratch, snap, cheer;
};
[[nodiscard]] const Sounds& sounds();

}  // namespace toys::candy_art
