#pragma once
// The fidget spinners' pictures and sounds, from the art kit: six spinner
// designs (a candy tri-lobe, a chrome tri, a four-lobe, a hexagonal wheel, a
// rainbow anodised tri and a shuriken), each with chrome bearings in its lobes
// and a centre cap. A spinner is drawn in layers so it can spin: the body
// (which turns), its soft shadow, its motion-blur disc and the cap, whose
// highlight stays toward the light. Round it: a lilac backdrop with a soft
// glow, the item cards, the clicks, whooshes and whirr, and the menu picture.
#include <string>
#include <vector>

#include "art/palette.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace toys::spinner_art {

inline constexpr int kDesignCount = 6;

// Body pictures are square, this many pixels; the spinner reaches kReach of
// the side from the centre.
inline constexpr int kBodyPixels = 448;
inline constexpr float kReach = 0.465f;
// The centre cap's radius, as a part of the body picture's side.
[[nodiscard]] float cap_radius(int design);

[[nodiscard]] std::string design_name(int design);

// --- Pictures (square, `size` pixels, row 0 at the bottom) ---
// The body without shadow and cap.
[[nodiscard]] engine::Image body(int design, int size);
// The cap alone, centred, in a picture of the cap's size plus a little room.
[[nodiscard]] engine::Image cap(int design, int size);
// The body's silhouette, blurred, as a shadow.
[[nodiscard]] engine::Image shadow_of(const engine::Image& body_image);
// The body averaged around its centre: how it looks spinning fast.
[[nodiscard]] engine::Image blur_disc(const engine::Image& body_image);
// Shadow, body and cap in one picture (item cards, the menu tile).
void paint_whole(engine::Image& img, int design, float cx, float cy, float size, bool shadow);

// --- Sprites, painted once per process; `ppu` pixels per world unit ---
struct Sprites {
  engine::SpritePtr body, shadow, blur, cap, card_picture;
};
[[nodiscard]] Sprites sprites(engine::Engine& e, int design, float ppu);

// --- The room and the cards ---
inline constexpr art::Backdrop kBackdrop = art::Backdrop::lilac;
// The backdrop's gradient, a narrow picture to be stretched over the view.
[[nodiscard]] engine::SpritePtr backdrop(engine::Engine& e);
// A soft white disc, 2.56 world units across, that lights the spinner from behind.
[[nodiscard]] engine::SpritePtr glow(engine::Engine& e);
// An item card's face, `size` pixels.
[[nodiscard]] engine::SpritePtr card_face(engine::Engine& e, engine::Vec2 size);

// --- Sounds ---
struct Sounds {
  std::vector<engine::ClipPtr> grab_clicks, flick_whooshes, card_taps;
  engine::ClipPtr whirr;  // seamless loop
};
[[nodiscard]] Sounds sounds();

// The menu picture (square, any size).
void paint_thumbnail(engine::Image& img);

}  // namespace toys::spinner_art
