#pragma once
// The light saber's look and voice, from the art kit: six hilt designs, the
// blade's white core and soft halo, the night backdrop, the ignition button,
// the colour strip and its handle, the lightning bolt, the cards, the
// synthesised clips and the menu thumbnail. Sizes are in pixels of the
// 1080 x 1920 reference, which is also the scene's world unit.
#include <string>
#include <vector>

#include "art/canvas.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace toys::saber_art {

using engine::Color;
using engine::Image;
using Vec2 = glm::vec2;

enum class HiltShape { straight, flared, curved, banded, crystal };

struct HiltDesign {
  std::string name;
  HiltShape shape = HiltShape::straight;
  Color metal;       // the body
  Color grip;        // the grip rings (or bands)
  Color emitter;     // the shroud at the top
  Color button;      // the activation button
  bool fin = false;  // a guard fin on the shroud
};

// The six designs, in button order.
[[nodiscard]] const std::vector<HiltDesign>& designs();

// A hilt standing upright, its emitter's top edge at the top of the picture.
[[nodiscard]] Image hilt_image(const HiltDesign& d, int width, int height);

// The blade: a white core with rounded tip, and a soft white halo to tint
// that rounds off at both ends. `length` is the lit length; both pictures are
// centred on the blade's axis, with the blade's base `base_margin` px above
// their bottom edge.
[[nodiscard]] Image blade_core_image(int width, int length, int base_margin);
[[nodiscard]] Image blade_glow_image(int width, int length, int base_margin, float sigma, float peak);

// The round end of the blade's core (the same profile as the core, as a dot).
[[nodiscard]] Image blade_cap_image(int width);

// The night sky: a deep blue gradient with soft stars (never pure black).
[[nodiscard]] Image night_backdrop(int width, int height);
// A round white glow fading to nothing (tinted where used).
[[nodiscard]] Image soft_glow(int size, float peak);

// The round ignition button: a steel bezel around a glossy face with a power glyph.
[[nodiscard]] Image ignition_button(int size, bool pressed);
// A ring the size of the ignition button's face, for its power fill.
[[nodiscard]] Image power_ring(int size, float thickness);
// A round button with a colour wheel.
[[nodiscard]] Image color_wheel_button(int size);
// The colour strip, bottom to top: blue, cyan, green, yellow, orange, red, pink, violet.
[[nodiscard]] Image rainbow_strip(int width, int height);
// The strip's bezel: a dark glassy capsule with a light rim.
[[nodiscard]] Image strip_bezel(int width, int height);
// The picker handle: a white ring (its middle tinted separately).
[[nodiscard]] Image knob_ring(int size);
// A jagged lightning bolt, white, thin, for the crackle particles.
[[nodiscard]] Image bolt_image(uint32_t seed);
// A card for a design button (and, larger, the tutorial).
[[nodiscard]] Image design_card(int size);

// Adds light along a segment: a bright core fading into a halo of the colour.
void add_glow_line(Image& img, Vec2 a, Vec2 b, float core_radius, float glow_radius, Color glow);

// The menu picture (square, any size).
void paint_thumbnail(Image& img);

// --- The scene's art (painted once per run, kept by key) ---

// The blade's measures, in world units.
inline constexpr int kBladeLength = 590;  // the lit length, from the emitter
inline constexpr int kGlowWidth = 240;    // the halo's full width

// The blade's pictures, all centred on its axis with the emitter at their
// pivot unless said otherwise.
struct BladeSprites {
  // The wide halo: nine-sliced, its rounded ends kept while its middle
  // stretches with the lit length. Its pivot is its bottom edge, `halo_below`
  // under the emitter; `halo_ends` is both rounded ends together.
  engine::SpritePtr halo;
  float halo_below = 0;
  float halo_ends = 0;
  engine::SpritePtr inner_glow;  // the tight glow round the core, to tint
  engine::SpritePtr core;        // the white core with its rounded tip
  engine::SpritePtr cap;         // the core's round end, centred
  engine::SpritePtr cap_glow;    // a little glow round that end, centred
  float tip_y = 0;               // where the core's own rounded tip begins
};
[[nodiscard]] BladeSprites blade_sprites(engine::Engine& e);

// Design `index`'s hilt, its pivot at the top middle (the emitter's top edge).
[[nodiscard]] engine::SpritePtr hilt_sprite(engine::Engine& e, int index);
// The night sky, painted small: it is all soft light.
[[nodiscard]] engine::SpritePtr sky_sprite(engine::Engine& e);
// The blade's light on the sky, 900 units across, to tint.
[[nodiscard]] engine::SpritePtr sky_glow_sprite(engine::Engine& e);
// The lightning bolt the crackle particles draw.
[[nodiscard]] engine::TexturePtr bolt_texture(engine::Engine& e);

// The UI's pictures (UI images stretch them to their rectangles).
[[nodiscard]] engine::SpritePtr ignition_sprite(engine::Engine& e, bool pressed);
[[nodiscard]] engine::SpritePtr button_glow_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr power_ring_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr color_button_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr strip_bezel_sprite(engine::Engine& e);
// The colour strip, read smoothly; its bottom pixel is the blade's first colour.
[[nodiscard]] engine::SpritePtr strip_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr knob_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr card_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr tutorial_card_sprite(engine::Engine& e);

// The saber's clips, synthesised once per run: ignition (a rising saw sweep
// with a crackle), the hum (detuned saws looped without a seam), power-down
// (a falling sweep) and two swing whooshes (the hum bending up and back
// through a rush of air).
struct SaberClips {
  engine::ClipPtr start, stop, idle, swing1, swing2;
};
[[nodiscard]] const SaberClips& clips();

}  // namespace toys::saber_art
