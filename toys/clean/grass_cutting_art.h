#pragma once
// The grass cutting's look and voice: a long, lush lawn dotted with daisies,
// the same lawn mown in light and dark stripes, the garden round it (a hedge,
// a flower bed, paving), a red mower seen from above with its spinning blade,
// the clippings it throws, the idle putter of its engine and the whirr of
// its blade.
#include "art/canvas.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/texture.h"

namespace engine {
class ParticleSystem;
}

namespace toys::grass_art {

[[nodiscard]] art::Image long_grass_image(int width, int height);
[[nodiscard]] art::Image mown_grass_image(int width, int height);
// The garden under and round the lawn, `lawn` its place in the picture's pixels.
[[nodiscard]] art::Image garden_image(int width, int height, art::Bounds lawn);
// The mower from above, front up, in a picture of width x (width * 1.45);
// its deck's centre (the blade's axle) in that picture's pixels.
[[nodiscard]] art::Image mower_image(int width);
[[nodiscard]] art::Vec2 mower_deck(int width);
[[nodiscard]] art::Image blade_image(int size);
[[nodiscard]] art::Image clipping_image(int size);

// Clippings thrown out behind the mower along its object's +y.
void style_clippings(engine::ParticleSystem& clippings, engine::TexturePtr blade_of_grass);

[[nodiscard]] engine::ClipPtr idle_loop();
[[nodiscard]] engine::ClipPtr cut_loop();
[[nodiscard]] engine::ClipPtr lawn_chime();

void paint_thumbnail(engine::Image& img);

}  // namespace toys::grass_art
