#pragma once
// The power wash's look and voice: surfaces that come clean (stone patio
// slabs, a wooden deck, glazed tiles) and the grime over them, the washer's
// lance with its brass nozzle and spray fan, the jet's droplets, the splash,
// the foam it leaves and the sparkle of a clean trail; the machine's hiss and
// hum, the chime of a clean surface and the whoosh of a new one.
#include <vector>

#include "art/canvas.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/texture.h"

namespace engine {
class ParticleSystem;
}

namespace toys::wash_art {

enum class Surface { patio, deck, tiles, count };

// The surface washed clean, and the grime that covers it (with its alpha).
[[nodiscard]] art::Image clean_image(Surface s, int width, int height);
[[nodiscard]] art::Image grime_image(Surface s, int width, int height);
// The clean surface under its grime.
[[nodiscard]] art::Image dirty_image(Surface s, int width, int height);

// The garden the surfaces lie in.
[[nodiscard]] art::Image backdrop_image(int width, int height);
// The lance in a size x size picture; where its jet hits and where it leaves the
// nozzle, in that picture's pixels.
[[nodiscard]] art::Image lance_image(int size);
[[nodiscard]] art::Vec2 lance_hit(int size);
[[nodiscard]] art::Vec2 lance_tip(int size);
// The fan of spray from the tip down to the surface (pointing along -y from its top).
[[nodiscard]] art::Image spray_fan_image(int width, int height);
[[nodiscard]] art::Image droplet_image(int size);
[[nodiscard]] art::Image foam_image(int size);
[[nodiscard]] art::Image sparkle_image(int size);

// The particle systems' looks and motion.
// The jet flies along its object's +z over the length of `towards` (tip to hit point).
void style_jet(engine::ParticleSystem& jet, engine::TexturePtr droplet, engine::Vec3 towards);
void style_splash(engine::ParticleSystem& splash, engine::TexturePtr droplet);
void style_foam(engine::ParticleSystem& foam, engine::TexturePtr bubbles);
void style_shine(engine::ParticleSystem& shine, engine::TexturePtr sparkle);

// --- Sounds ---
[[nodiscard]] engine::ClipPtr machine_loop();  // hiss of the jet over the motor
[[nodiscard]] engine::ClipPtr clean_chime();
[[nodiscard]] engine::ClipPtr drop_whoosh();
[[nodiscard]] engine::ClipPtr land_thud();

void paint_thumbnail(engine::Image& img);

}  // namespace toys::wash_art
