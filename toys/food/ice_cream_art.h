#pragma once
// The ice-cream toy's look and voice, from the art kit: the ribbed soft-serve
// piece, the waffle cone and its stand, the machine with its nozzle and two
// flavour levers, the parlour room, the flavour buttons, the bar and cards of
// the UI, the dispenser hum, and the menu thumbnail. World sizes are in
// metres-like units (the cone is about 1.4 tall); UI sizes in pixels of the
// 1080 x 1920 reference.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/texture.h"
#include "toys/food/ice_cream_levels.h"

namespace toys::ice_art {

using engine::Color;

// The flavours' colours.
inline constexpr Color kChocolate = engine::rgb(0x7A4A2E);
inline constexpr Color kVanilla = engine::rgb(0xFFF1CF);
[[nodiscard]] Color flavour_color(CreamType type);

// A lit mesh and its material.
struct Part {
  std::shared_ptr<engine::MeshData> mesh;
  engine::MaterialPtr material;
};

// The soft-serve piece: a ribbed blob lying along +z, `length` long.
inline constexpr float kPieceLength = 0.21f;
inline constexpr float kPieceRadius = 0.095f;
[[nodiscard]] std::shared_ptr<engine::MeshData> cream_piece_mesh();
// Glossy cream in the flavour's colour.
[[nodiscard]] engine::MaterialPtr cream_material(CreamType type);

// The waffle cone, its rim at y = 0 and tip `kConeHeight` below; radius kConeRadius at the rim.
inline constexpr float kConeHeight = 1.45f;
inline constexpr float kConeRadius = 0.46f;
[[nodiscard]] Part waffle_cone();
[[nodiscard]] Part cone_rim();
[[nodiscard]] Part cone_stand();

// The machine: its body, chrome hopper lid, nozzle, and a lever in a flavour's colour (pivot at its foot).
[[nodiscard]] Part machine_body();
[[nodiscard]] Part machine_panel();
[[nodiscard]] Part machine_lid();
[[nodiscard]] Part nozzle();
[[nodiscard]] Part lever_rod();
[[nodiscard]] Part lever_knob(CreamType type);
[[nodiscard]] Part machine_arm();
// The chrome rail the machine hangs from, along x.
[[nodiscard]] Part gantry_rail();

// The room: the striped wall and the counter.
[[nodiscard]] Part wall();
[[nodiscard]] Part counter();

// --- UI pictures (painted once per run) ---
// A round flavour button with a swirl on it.
[[nodiscard]] engine::SpritePtr flavour_button(engine::Engine& e, CreamType type, bool pressed);
[[nodiscard]] engine::SpritePtr bar_track(engine::Engine& e);
[[nodiscard]] engine::SpritePtr bar_fill(engine::Engine& e);
[[nodiscard]] engine::SpritePtr card(engine::Engine& e);
[[nodiscard]] engine::SpritePtr pill(engine::Engine& e, Color c);
// A soft white band, tinted where used (the target card's layers).
[[nodiscard]] engine::SpritePtr band(engine::Engine& e);
[[nodiscard]] engine::SpritePtr restart_button(engine::Engine& e);
[[nodiscard]] engine::SpritePtr marker(engine::Engine& e);

// --- Sound ---
[[nodiscard]] engine::ClipPtr dispenser_hum(CreamType type);
[[nodiscard]] engine::ClipPtr finish_chime();

// The menu picture (square, any size).
void paint_thumbnail(engine::Image& img);

}  // namespace toys::ice_art
