#pragma once
// The taser's look and voice, from the art kit: five stun-gun models (a
// chunky glossy body, a ribbed grip, a safety switch, a charge light and two
// steel electrodes on the head), the stormy backdrop, the glows, the trigger
// button, the colour bar, the item cards' pictures, the crackle loop and the
// menu thumbnail. Sizes are in pixels of the 1080 x 1920 reference, which is
// also the scene's world unit.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace toys::taser_art {

using engine::Color;

struct TaserModel {
  std::string name;
  Color body;           // the shell
  Color grip;           // the rubber grip
  Color accent;         // the switch, the charge light and the trim
  float head = 0.72f;   // the head's width, of the body's
  float gap = 150;      // between the two electrodes' tips, world units
  float prongs = 120;   // the electrodes' height above the head
  bool rounded = true;  // a rounded head, or a squared one
};

// The five models, in item order.
[[nodiscard]] const std::vector<TaserModel>& models();

// The models' pictures: kModelWidth x kModelHeight, the pivot at the middle
// of their bottom edge. The electrodes' tips of model m stand at
// electrode_middle(m) from that pivot, the two tips gap apart.
inline constexpr int kModelWidth = 460, kModelHeight = 860;
[[nodiscard]] glm::vec2 electrode_middle(const TaserModel& m);

[[nodiscard]] engine::Image model_image(const TaserModel& m, int width, int height);
void paint_thumbnail(engine::Image& img);

// --- The scene's art, painted once per run ---
[[nodiscard]] engine::SpritePtr model_sprite(engine::Engine& e, int model);
[[nodiscard]] engine::SpritePtr card_picture(engine::Engine& e, int model);
[[nodiscard]] engine::SpritePtr card_face(engine::Engine& e);
[[nodiscard]] engine::SpritePtr backdrop_sprite(engine::Engine& e);
// A round soft glow, white, to tint (500 units across at scale 1).
[[nodiscard]] engine::SpritePtr glow_sprite(engine::Engine& e);
// The screen's flash: a wide soft glow for a full-screen UI image.
[[nodiscard]] engine::SpritePtr flash_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr trigger_sprite(engine::Engine& e, bool pressed);
// The colour bar, left to right: a hue sweep from electric blue round to green.
[[nodiscard]] engine::SpritePtr color_bar_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr bar_bezel_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr knob_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr palette_button_sprite(engine::Engine& e);
// The sparks' picture: a small bright star.
[[nodiscard]] engine::TexturePtr spark_texture(engine::Engine& e);

// The crackle: a mains buzz under sharp snaps of noise, looped without a seam.
[[nodiscard]] const engine::ClipPtr& crackle_clip();

}  // namespace toys::taser_art
