#pragma once
// The pop-it toys' look: the animals (outline, face, colours and bubble
// layout, in design units of a centimetre, +y toward the far side), the
// lighting patterns every animal shares, and the pictures and meshes made
// from them.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "art/canvas.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/texture.h"

namespace toys::pop_toys {

using engine::Color;
using Vec2 = glm::vec2;

inline constexpr float kWorldScale = 0.01f;
inline constexpr float kRimWidth = 20;
inline constexpr float kRimHeight = 30;
inline constexpr float kPlateHeight = 14;
inline constexpr float kBubbleRadius = 27;
inline constexpr float kDomeRatio = 0.62f;

struct ToyDesign {
  std::string name;
  art::Shape outline;          // centred on the toy, star-shaped about it
  std::vector<Vec2> eyes;      // painted on the plate; bubbles keep clear
  Color body, plate;
  std::vector<Color> rows;     // bubble colours by row, from the far side
  std::vector<Vec2> bubbles;   // in pattern order: rows from the far side, left to right
  std::vector<Color> bubble_colours;
  [[nodiscard]] float extent() const;
};

// The animals in item order; the first two are free.
[[nodiscard]] const std::vector<ToyDesign>& toy_designs();
// The lighting patterns: five distinct bubble positions each, valid for every animal.
[[nodiscard]] const std::vector<std::vector<int>>& patterns();

// --- The scene's art (animal `index` is toy_designs()[index]) ---
[[nodiscard]] std::shared_ptr<engine::MeshData> toy_mesh(const ToyDesign& d);
[[nodiscard]] engine::TexturePtr toy_texture(engine::Engine& e, size_t index);
[[nodiscard]] std::shared_ptr<engine::MeshData> bubble_mesh();
[[nodiscard]] engine::MaterialPtr silicone(Color c, engine::TexturePtr tex = nullptr);
// The light of a lit bubble: a ring round its foot and a glow over its top;
// and the table under the toy.
[[nodiscard]] engine::TexturePtr ring_texture();
[[nodiscard]] engine::TexturePtr glow_texture();
[[nodiscard]] engine::TexturePtr table_texture(engine::Engine& e);
// The red cross flashed after a wrong press.
[[nodiscard]] engine::SpritePtr wrong_mark(engine::Engine& e);
[[nodiscard]] engine::SpritePtr card_sprite(engine::Engine& e, size_t index);

// A flat picture of an animal; bubbles for which `lit` answers true glow.
void paint_toy_picture(engine::Image& img, const ToyDesign& d, Vec2 centre, float scale,
                       const std::vector<int>& lit = {}, const std::vector<int>& pressed = {});
// The menu picture (square, any size).
void paint_thumbnail(engine::Image& img);

}  // namespace toys::pop_toys
