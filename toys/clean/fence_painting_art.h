#pragma once
// The fence painting's look and voice: a sky with rolling hills and clouds,
// a far meadow and the near grass (all tiling sideways, to scroll), round
// bushes behind the fence, a picket section in bare pine and the same section
// in glossy candy paint laid on in roller stripes, the roller with its
// paint-soaked nap, the puff of dust of a rising section, the squish of the
// rolling roller and the whoosh of a section rising.
#include "art/canvas.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/texture.h"

namespace engine {
class ParticleSystem;
}

namespace toys::fence_art {

// Tiling sideways: the right edge meets the left.
[[nodiscard]] art::Image sky_image(int width, int height);
[[nodiscard]] art::Image meadow_image(int width, int height);
[[nodiscard]] art::Image ground_image(int width, int height);
[[nodiscard]] art::Image bush_image(int size, int kind);

// A section: pickets and rails, transparent between the pickets.
[[nodiscard]] art::Image bare_section_image(int width, int height);
[[nodiscard]] art::Image painted_section_image(int width, int height);

// The roller's head (its nap, in one of `frames` turns of the stripes) and its frame and handle.
[[nodiscard]] art::Image roller_head_image(int width, int height, int frame, int frames);
[[nodiscard]] art::Image roller_handle_image(int width, int height);
// The roller's stamp: a wide rounded bar.
[[nodiscard]] art::Image roller_brush_image(int width, int height);
[[nodiscard]] art::Image dust_image(int size);

void style_dust(engine::ParticleSystem& dust, engine::TexturePtr puff);

[[nodiscard]] engine::ClipPtr roller_loop();
[[nodiscard]] engine::ClipPtr rise_clip();
[[nodiscard]] engine::ClipPtr metre_clip();

void paint_thumbnail(engine::Image& img);

}  // namespace toys::fence_art
