#pragma once
// The bubble wrap's look and voice: round air bubbles of clear plastic (a few
// looks, each with its highlight elsewhere), the flattened crinkled bubble a
// pop leaves, the film they sit on, the backdrop behind it, the air a pop
// lets go, the snap of a pop and the chime of a finished sheet. The menu
// picture is painted from the same pieces, so both show the same wrap.
#include <cstdint>
#include <vector>

#include "art/canvas.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/texture.h"

namespace engine {
class ParticleSystem;
}

namespace toys::bubble_art {

using art::Vec2;

// Where the light catches one whole bubble. Offsets are fractions of the radius.
struct BubbleLook {
  Vec2 highlight{-0.34f, 0.38f};  // centre of the inner highlight, from the bubble's centre
  Vec2 highlight_radii{0.30f, 0.19f};
  float sparkle = 0.09f;  // radius of the bright dot in the highlight
  float edge_reach = 1.0f;  // how far round the white edge runs (1: the upper-left half)
};

// The looks the scene's unpopped bubbles are drawn from.
[[nodiscard]] std::vector<BubbleLook> bubble_looks();

// The backdrop's two colours (top, bottom).
[[nodiscard]] art::Gradient backdrop_colors();

// --- Painting into any picture (centre and radius in pixels) ---
void paint_bubble(art::Image& img, Vec2 center, float radius, const BubbleLook& look);
// A bubble flattened by a pop: a crinkled disc with creases; seed picks the creases.
void paint_popped(art::Image& img, Vec2 center, float radius, uint32_t seed);
// The film: a translucent rounded sheet with a faint sheen and a soft shadow.
void paint_film(art::Image& img, art::Bounds sheet, float corner);
// The backdrop: a soft gradient with a few faint round glows.
void paint_backdrop(art::Image& img, art::Gradient colors = backdrop_colors());

// --- Whole pictures ---
// A bubble of `diameter` pixels at the centre of a square picture with room for its shadow.
[[nodiscard]] art::Image bubble_image(int diameter, const BubbleLook& look);
[[nodiscard]] art::Image popped_image(int diameter, uint32_t seed);
// The picture's side for a bubble of this diameter.
[[nodiscard]] int bubble_image_side(int diameter);
// The film alone: a sheet of width x height pixels with a margin of `pad` round it.
[[nodiscard]] art::Image film_image(int width, int height, int pad, float corner);
[[nodiscard]] art::Image backdrop_image(int width, int height);
// A small round puff of white air with a soft blue edge: the air a pop lets go.
[[nodiscard]] art::Image air_puff_image(int size);

// --- The air's flight ---
// Sets a burst-only emitter of `puff` pictures: they fly out fast, slow
// down, swell a little and fade within about half a second.
void style_air(engine::ParticleSystem& air, engine::TexturePtr puff);

// --- Sounds ---
// A sharp little snap: a pop's body with a click on its front edge ("bubble_pop").
[[nodiscard]] engine::ClipPtr pop_clip();
// The chime of a finished sheet ("bubble_success").
[[nodiscard]] engine::ClipPtr success_clip();

// The menu picture (square, any size).
void paint_thumbnail(engine::Image& img);

}  // namespace toys::bubble_art
