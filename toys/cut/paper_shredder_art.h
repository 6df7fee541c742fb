#pragma once
// The paper shredder's look and voice: printed pages and the strips they are
// cut into, the office shredder (a graphite head with its feed slot over a
// bin with a smoked window), the desk and wall, the paper bits, the motor
// hum, the paper rustle and the menu picture.
//
// A page is a sheet in its own x-y plane, print on +z: x runs up the page
// (its height), y across it. Held flat it lies print up; upright it shows its
// print to the player and enters the slot bottom edge first.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"

namespace engine {
class ParticleSystem;
}

namespace toys::shredder_art {

// A page's size in world units: height (along x) and width (along y).
inline constexpr float kPageHeight = 1.0f;
inline constexpr float kPageWidth = 0.72f;
// Strips a page is cut into.
inline constexpr int kStrips = 14;
// The printed layouts, one per page of the stack (they repeat past this).
inline constexpr int kPageLooks = 5;

// One printed page's picture (portrait, print at the top).
[[nodiscard]] engine::Image page_print(int look, int width = 180, int height = 250);
// The page: print on the front, plain paper on the back, a slight sag.
[[nodiscard]] std::shared_ptr<engine::MeshData> page_mesh();
// A page's strips, hanging down from y = 0 (the blades) in the strips' own
// x-y plane, each gently curled; x across, print on -z.
[[nodiscard]] std::shared_ptr<engine::MeshData> strips_mesh(int seed);
// The matte paper of page look `look` (its strips share it).
[[nodiscard]] engine::MaterialPtr page_material(int look);

// --- The machine ---
[[nodiscard]] engine::MaterialPtr head_material();    // glossy graphite plastic
[[nodiscard]] engine::MaterialPtr bin_material();     // satin grey plastic
[[nodiscard]] engine::MaterialPtr window_material();  // smoked, see-through
[[nodiscard]] engine::MaterialPtr slot_material();    // the dark throat of the feed
[[nodiscard]] engine::MaterialPtr chrome_material();  // the feed's lips
// The status light: dim while idle, lit green while the motor runs.
[[nodiscard]] engine::MaterialPtr led_material();
inline constexpr engine::Color kLedIdle{0.20f, 0.36f, 0.26f, 1};
inline constexpr engine::Color kLedOn{0.35f, 1.0f, 0.50f, 1};
// The heap of shreds at the bottom of the bin (unit height; scaled by how full it is).
[[nodiscard]] std::shared_ptr<engine::MeshData> shred_heap_mesh(float width, float depth);

// --- The room ---
[[nodiscard]] engine::MaterialPtr desk_material();
[[nodiscard]] engine::MaterialPtr wall_material();

// Paper bits puffing out under the blades while the machine runs (inactive until it does).
engine::ParticleSystem* build_paper_bits(engine::Engine& e);

// --- Sounds ---
[[nodiscard]] engine::ClipPtr motor_loop();
[[nodiscard]] engine::ClipPtr rustle_loop();
[[nodiscard]] engine::ClipPtr page_back_sound();
[[nodiscard]] engine::ClipPtr page_pickup_sound();

// The menu picture (square, any size): a shredder eating a printed page, strips in its bin.
void paint_thumbnail(engine::Image& img);

}  // namespace toys::shredder_art
