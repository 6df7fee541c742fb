#pragma once
// The protector peeling's look and voice: three product boxes (a phone, a
// tablet and a pocket game console), each a printed lid over an open carton
// with the device lying in its cradle; the glossy film on the device's screen
// and its matt underside; the hint at the film's corner; the backdrop; the
// carton's lift and close, the sticky crackle of the film coming away and the
// snap when it leaves. Sizes are in pixels of the 1080 x 1920 reference.
#include <string>
#include <vector>

#include "art/canvas.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/texture.h"

namespace toys::peel_art {

using engine::Color;
using Vec2 = glm::vec2;

enum class Device { phone, tablet, console };

struct BoxDesign {
  std::string name;
  Device device = Device::phone;
  std::string brand;                       // printed on the lid
  Color carton;                            // the lid and the carton's walls
  Color print;                             // the lid's lettering and stripe
  Color body;                              // the device's shell
  Color wall_top, wall_bottom, wall_glow;  // the screen's wallpaper
  Vec2 carton_size;                        // the lid's face; the open carton is the same size
  Vec2 device_size;
  Vec2 screen_size;
  float screen_y = 0;  // the screen's centre above the device's centre
  float screen_corner = 0;
};

// The boxes, in the order they come.
[[nodiscard]] const std::vector<BoxDesign>& designs();

// The film covers the screen with this much to spare on each side.
inline constexpr float kFilmOverlap = 6;
[[nodiscard]] inline Vec2 film_size(const BoxDesign& d) {
  return d.screen_size + Vec2(2 * kFilmOverlap);
}

// --- Painting into any picture (`at` is the piece's box in pixels) ---
void paint_device(art::Image& img, const BoxDesign& d, art::Bounds at);
void paint_lid(art::Image& img, const BoxDesign& d, art::Bounds at);
void paint_carton(art::Image& img, const BoxDesign& d, art::Bounds at);
// The film over the screen as it is seen from the front, or from behind (mirrored, matt).
void paint_film(art::Image& img, const BoxDesign& d, art::Bounds at, bool underside);
void paint_backdrop(art::Image& img);

// The menu picture (square, any size).
void paint_thumbnail(art::Image& img);

// --- The scene's pictures (painted once per run, kept by key) ---
struct BoxSprites {
  engine::SpritePtr carton;  // the open carton, its cradle and shadow; drawn at carton_size + 2 * kCartonPad
  engine::SpritePtr lid;     // the lid with its print; drawn at carton_size + 2 * kLidPad
  engine::SpritePtr device;  // the device with its screen lit; drawn at device_size
  engine::SpritePtr film;    // the film's face, then its underside; both at film_size
  engine::SpritePtr film_back;
};
// Room round the carton's and the lid's faces for their shadows.
inline constexpr float kCartonPad = 40;
inline constexpr float kLidPad = 48;

[[nodiscard]] BoxSprites box_sprites(engine::Engine& e, int design);
// Nothing at all: what lies under the film once it is gone.
[[nodiscard]] engine::SpritePtr clear_sprite(engine::Engine& e);
// The curled film's shadow along the fold: dark at its right edge (the fold) fading to nothing.
[[nodiscard]] engine::SpritePtr fold_shadow_sprite(engine::Engine& e);
// A soft upright band of white light, for the glint across a bare screen.
[[nodiscard]] engine::SpritePtr glint_sprite(engine::Engine& e);
// The hint's curved arrow, pointing up and left from the corner.
[[nodiscard]] engine::SpritePtr hint_arrow_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr backdrop_sprite(engine::Engine& e);

// --- Sounds, synthesised once per run ---
struct PeelClips {
  engine::ClipPtr open;     // the lid lifting off: a soft rush of air and a cardboard knock
  engine::ClipPtr close;    // the lid coming down: a hollow thud
  engine::ClipPtr peel;     // the film letting go at last: a short bright snap
  engine::ClipPtr peeling;  // the adhesive crackling while the film comes away (loops without a seam)
};
[[nodiscard]] const PeelClips& clips();

}  // namespace toys::peel_art
