#pragma once
// The click pens' look and voice, from the art kit: five pen designs (glossy
// barrels, rubber grips, metal collars, clips and push buttons, a brass tip),
// the lined notepad behind them, the cards' pen pictures, the click flash,
// the synthesised clicks and writing loop, and the menu thumbnail. World
// units: the pen is about 11 long; the view is 10.8 x 19.2.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/mesh_data.h"
#include "engine/render/texture.h"

namespace toys::pen_art {

using engine::Color;

struct PenDesign {
  std::string name;
  Color barrel;  // the glossy body
  Color grip;    // the rubber grip
  Color button;  // the push button and the clip's tip
  Color ink;     // the line it writes
  bool metal_clip = true;
};

// The five designs, in item order.
[[nodiscard]] const std::vector<PenDesign>& designs();

// The pen's measures along its axis (the pen's local z; +z toward the button).
inline constexpr float kBarrelBack = 4.5f;                // the collar's back face
inline constexpr float kBarrelFront = -4.3f;              // the front cone's mouth
inline constexpr float kTopMax = 4.85f, kTopMin = 4.45f;  // the button released / pressed in
inline constexpr float kNibMax = -4.2f, kNibMin = -3.5f;  // the tip out / retracted
inline constexpr float kNibLength = 0.7f;

// Meshes along +y (the scene turns them onto the pen's axis).
[[nodiscard]] std::shared_ptr<engine::MeshData> barrel_mesh();  // from y = kBarrelFront to kBarrelBack
[[nodiscard]] std::shared_ptr<engine::MeshData> grip_mesh();
[[nodiscard]] std::shared_ptr<engine::MeshData> collar_mesh();
[[nodiscard]] std::shared_ptr<engine::MeshData> button_mesh();  // its front at y = 0
[[nodiscard]] std::shared_ptr<engine::MeshData> nib_mesh();     // its point at y = -kNibLength
// The clip, along z, lying on the barrel's top.
[[nodiscard]] std::shared_ptr<engine::MeshData> clip_mesh();

// The notepad behind the pen: 10.7 x 17 world units at scale 1.
[[nodiscard]] engine::SpritePtr notepad_sprite(engine::Engine& e);
// A long soft shadow, 1 x 1 world unit at scale 1 (the pen's shadow stretches it).
[[nodiscard]] engine::SpritePtr shadow_sprite(engine::Engine& e);
// The pen drawn flat, upright, for its card.
[[nodiscard]] engine::SpritePtr card_picture(engine::Engine& e, int design);
[[nodiscard]] engine::SpritePtr card_face(engine::Engine& e);
// A four-pointed white sparkle for the click flash.
[[nodiscard]] engine::TexturePtr sparkle_texture(engine::Engine& e);

// A flat pen: `length` long across the picture's diagonal, for cards and the thumbnail.
void draw_flat_pen(engine::Image& img, const PenDesign& d, glm::vec2 back, glm::vec2 front, float width, bool tip_out);
void paint_thumbnail(engine::Image& img);

// The click in (a sharp snap with a body), the click out (a higher, lighter
// snap) and the soft scratch of a ballpoint, looped without a seam.
struct Sounds {
  engine::ClipPtr click_on, click_off, writing;
};
[[nodiscard]] const Sounds& sounds();

}  // namespace toys::pen_art
