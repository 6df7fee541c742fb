#pragma once
// The pieces the engine gallery is laid out with. The gallery works in the
// 1080x1920 reference screen (pixels, origin bottom left): its camera shows
// 100 reference pixels per world unit centred on the screen, and its UI canvas
// is in reference pixels too, so world and UI pieces line up on one grid.
#include <string>

#include "art/palette.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text/text_mesh.h"

namespace app::gallery {

using engine::Vec2;
using engine::Vec3;

inline constexpr float pixels_per_unit = 100;

// The world point shown at a reference-screen pixel (z: depth, larger is farther).
[[nodiscard]] Vec3 world_at(Vec2 ref, float z = 0);

// One card of the gallery: a rounded panel with a title, showing one feature.
struct Card {
  Vec2 centre;  // reference pixels
  Vec2 size;
  art::Candy accent;
  [[nodiscard]] float left() const { return centre.x - size.x / 2; }
  [[nodiscard]] float right() const { return centre.x + size.x / 2; }
  [[nodiscard]] float top() const { return centre.y + size.y / 2; }
  [[nodiscard]] float bottom() const { return centre.y - size.y / 2; }
  // The middle of the area below the title and above the captions.
  [[nodiscard]] Vec2 stage() const { return {centre.x, centre.y - 2}; }
  // The line of captions under the items.
  [[nodiscard]] float caption_y() const { return bottom() + 34; }
};

// Draws the card's panel (a nine-sliced sprite, so one small picture serves
// every card), its accent dot and its title.
void draw_card(engine::Engine& e, const Card& card, const std::string& title);

// A sprite at a reference pixel. Sprites made with ppu = pixels_per_unit show
// one picture pixel per reference pixel.
engine::SpriteRenderer* place_sprite(engine::Engine& e, const std::string& name, const engine::SpritePtr& sprite,
                                     Vec2 ref, int order, float z = 0, engine::Transform* parent = nullptr);
// art::sprite with mipmaps on: the gallery shows its art at half size in a 540x960 frame.
[[nodiscard]] engine::SpritePtr art_sprite(engine::Image img, const std::string& name);

// A contact shadow lying under an object whose bottom is at `ref`.
void place_shadow(engine::Engine& e, Vec2 ref, float width, float opacity = 0.28f);

struct LabelStyle {
  float size = 24;  // em height in reference pixels
  bool bold = true;
  engine::Color color = art::ink::slate;
  engine::TextAnchor anchor = engine::TextAnchor::middle_center;
};
// Text in the world at a reference pixel.
engine::TextMesh* world_label(engine::Engine& e, const std::string& text, Vec2 ref, const LabelStyle& style = {});
// A caption under an item of a card.
engine::TextMesh* caption(engine::Engine& e, const Card& card, float x, const std::string& text);

}  // namespace app::gallery
