#pragma once
// The hydraulic press's look and voice, from the art kit: the sky room and its
// table, the orange frame with chrome columns, cylinder and gauge, the
// polished head and its piston rod, the objects of the cycle (a beach ball
// and a soda can that flatten through a blend shape, logs with their strap,
// crates with their lid), the hazard, spark, puff and chip pictures, the
// press button, the motor hum and effect clips, and the menu thumbnail.
// Sizes are world units; the bed's top is y = 0 and the camera looks along +z.
#include <memory>

#include "art/palette.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/texture.h"
#include "toys/cut/hydraulic_press.h"

namespace toys::press_art {

// A mesh with the material it is drawn with.
struct Part {
  std::shared_ptr<engine::MeshData> mesh;
  engine::MaterialPtr material;
};

// --- The room ---
inline constexpr art::Backdrop kSky = art::Backdrop::sky;
// The wall behind the press: the sky gradient, 26 x 22.
[[nodiscard]] Part wall();
// The table the press stands on, 26 x 16, its far half fading into the wall.
[[nodiscard]] Part table();

// --- The frame ---
[[nodiscard]] Part base(engine::Vec3 size);  // steel blue, rounded
[[nodiscard]] Part hazard_band();            // the base's striped front plate
[[nodiscard]] Part bed(engine::Vec3 size);   // a polished steel plate
[[nodiscard]] Part stopper(engine::Vec3 size);
[[nodiscard]] Part column(float height);  // chrome
[[nodiscard]] Part collar();              // an orange ring round a column's end
[[nodiscard]] Part crossbeam(engine::Vec3 size);
[[nodiscard]] Part cylinder(float height);  // chrome, standing on the crossbeam
[[nodiscard]] Part cylinder_foot();
[[nodiscard]] Part cylinder_cap();
[[nodiscard]] Part gland();  // under the beam, where the piston rod slides through
// The pressure gauge: its face lies in the x-z plane; the rim and the needle sit on it.
[[nodiscard]] Part gauge();
[[nodiscard]] Part gauge_rim();
[[nodiscard]] Part gauge_needle();

// --- The head ---
[[nodiscard]] Part head(engine::Vec3 size);  // polished steel
[[nodiscard]] Part head_clamp();             // the painted plate where the rod meets the head
[[nodiscard]] Part piston_rod(float length);
// A glint: a soft white band, added over polished metal; `vertical` runs it
// up and down, fading across.
[[nodiscard]] Part glint(engine::Vec2 size, float alpha, bool vertical);

// --- The objects of the cycle ---
// A beach ball of candy panels standing on y = 0, with a "squash" shape that
// flattens it to `flat_height`.
[[nodiscard]] Part beach_ball(float radius, float flat_height);
// A blue soda can standing on y = 0, with a "crumple" shape that folds it
// into a wrinkled disc `flat_height` high.
[[nodiscard]] Part soda_can(float radius, float height, float flat_height);
// A log lying along z, its ends showing their rings.
[[nodiscard]] Part wood_log(float radius, float length);
// The red strap round a log: a band in the x-y plane.
[[nodiscard]] Part log_strap(float log_radius);
// A crate of planks with a diagonal brace, and the lid of its size.
[[nodiscard]] Part crate(float side);
[[nodiscard]] Part crate_lid(engine::Vec3 size);

// --- Effects' pictures ---
// A four-pointed cartoon spark, yellow with an orange rim: it reads on the light backdrop.
[[nodiscard]] engine::TexturePtr spark_texture();
// A round cartoon puff: white with a soft blue-grey rim.
[[nodiscard]] engine::TexturePtr puff_texture();
// A flat silver chip of metal.
[[nodiscard]] engine::TexturePtr chip_texture();

// --- The press button ---
// The glossy red button's face, up and pressed, and the size of the picture
// (the face with room for its shadow), in reference pixels.
struct ButtonLook {
  engine::SpritePtr up, down;
  engine::Vec2 size{0.0f};
};
[[nodiscard]] ButtonLook press_button();

// --- Sounds ---
[[nodiscard]] engine::ClipPtr motor_hum();  // a seamless loop
[[nodiscard]] engine::ClipPtr effect_clip(PressSound which);

// The menu picture: a little orange press squashing a pink ball (square, any size).
void paint_thumbnail(engine::Image& img);

}  // namespace toys::press_art
