#pragma once
// The light saber's pictures, painted from the art kit: six hilt designs,
// the blade's white core and soft halo, the night backdrop, the ignition
// button, the colour strip and its handle, the lightning bolt, and the menu
// thumbnail. Sizes are in pixels of the 1080 x 1920 reference.
#include <string>
#include <vector>

#include "art/canvas.h"
#include "engine/render/image.h"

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
// A design button's card and its selected outline.
[[nodiscard]] Image design_card(int size);
[[nodiscard]] Image selected_outline(int size);

// Adds light along a segment: a bright core fading into a halo of the colour.
void add_glow_line(Image& img, Vec2 a, Vec2 b, float core_radius, float glow_radius, Color glow);

// The menu picture.
void paint_thumbnail(Image& img);

}  // namespace toys::saber_art
