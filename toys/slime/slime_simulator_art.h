#pragma once
// The slime simulator's look and voice, from the art kit: the 23 slimes'
// surfaces and card pictures, the decorations (glitter stars, beads, hearts,
// pearls, sprinkles) and their icons, the glossy sheet material, the
// squelch and the four ambient loops, the screens' pictures and the menu
// thumbnail. Everything is provided by name to the resource registry.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/mesh_data.h"
#include "engine/render/texture.h"

namespace toys::slime_sim_art {

inline constexpr int kSlimeCount = 23;
inline constexpr int kEffectCount = 5;
inline constexpr int kPictureCount = 3;

// Provides "Textures/0".."22", "Textures/effect0".."4", "Sprites/food0".."22",
// "Sprites/img_eff0".."4", "Materials/food", "Materials/effect" and
// "Sounds/slime", "waves", "fire", "forest", "rain" (once per run).
void provide_assets();

// A slime's surface: its colour and what swims in it.
[[nodiscard]] engine::Image slime_surface(int index, int size);
// A card picture: a glossy dollop of that slime.
[[nodiscard]] engine::Image slime_card(int index, int size);
// A decoration's picture and icon.
[[nodiscard]] engine::Image decoration(int index, int size);
// The picture mode's three pictures, as their thumbnails show them.
[[nodiscard]] engine::Image picture_thumb(int index, int size);

// A flat quad one unit wide facing -z, for the decorations.
[[nodiscard]] engine::MeshData decoration_quad(float size);

// The screens' pieces, painted once per run.
[[nodiscard]] engine::SpritePtr panel_sprite(engine::Engine& e);                  // a soft white card (sliced)
[[nodiscard]] engine::SpritePtr pill_sprite(engine::Engine& e, engine::Color c);  // a candy button (sliced)
[[nodiscard]] engine::SpritePtr strip_sprite(engine::Engine& e);                  // the card strip's tray (sliced)
[[nodiscard]] engine::SpritePtr slot_sprite(engine::Engine& e);                   // one card's face
[[nodiscard]] engine::SpritePtr lock_sprite(engine::Engine& e);                   // the lock badge
[[nodiscard]] engine::SpritePtr ring_sprite(engine::Engine& e);                   // the selection ring
[[nodiscard]] engine::SpritePtr swatch_sprite(engine::Engine& e);                 // a white glossy drop, tinted
[[nodiscard]] engine::SpritePtr none_sprite(engine::Engine& e);                   // "no colour" / "no decoration"
[[nodiscard]] engine::SpritePtr window_sprite(engine::Engine& e);         // the creator's veil with a round window
[[nodiscard]] engine::SpritePtr menu_icon(engine::Engine& e, int which);  // 0 simulator, 1 create, 2 picture, 3 sounds
[[nodiscard]] engine::SpritePtr condition_sprite(engine::Engine& e, int which);
[[nodiscard]] engine::SpritePtr picture_sprite(engine::Engine& e, int which);
[[nodiscard]] engine::SpritePtr backdrop_sprite(engine::Engine& e);

// The menu tile's picture.
void paint_thumbnail(engine::Image& img);

}  // namespace toys::slime_sim_art
