#pragma once
// The shell's pictures, painted at run time in the house style of the art kit:
// the menu's themed backgrounds and header, tile cards and corner badges, the
// overlay's candy buttons, the settings panel's switches, the loading spinner
// and the splash logo. Painted once per process; each engine has its own textures.
#include <functional>
#include <map>
#include <string>

#include "art/palette.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace shell::artwork {

using engine::Color;

// A menu theme: the background gradient and the header's candy tone.
struct Theme {
  ::art::Gradient background;
  ::art::Tone header;
};
inline constexpr int theme_count = 3;
[[nodiscard]] Theme theme(int index);

// The icons, painted in one colour into the square at `origin` of side `size`.
enum class Glyph { gear, home, next, close, music, sound, vibration, privacy, lock, play, warning, hand };
void glyph(engine::Image& img, Glyph g, Color c, glm::vec2 origin, float size);

// Clears the corners outside a rounded rectangle the size of the picture.
void round_corners(engine::Image& img, float radius);

// A sprite of the picture; border (left, bottom, right, top) for sliced drawing.
[[nodiscard]] engine::SpritePtr make_sprite(engine::Image img, std::string name, glm::vec4 border = glm::vec4(0.0f));

class ShellArt {
 public:
  explicit ShellArt(engine::Engine&) {}

  engine::SpritePtr background(int theme_index);
  engine::SpritePtr header(int theme_index);
  engine::SpritePtr card();                // a rounded card with a short soft shadow (sliced)
  engine::SpritePtr panel();               // the settings and warning panels (sliced)
  engine::SpritePtr pill(::art::Candy c);  // a candy pill (sliced)
  engine::SpritePtr badge_new();
  engine::SpritePtr badge_ad();  // a play icon with a lock
  engine::SpritePtr round_button(::art::Candy c, Glyph g);
  engine::SpritePtr icon(Glyph g, Color c);
  engine::SpritePtr switch_image(bool on);
  engine::SpritePtr ring();  // the loading spinner, white
  engine::SpritePtr bar();   // a white rounded bar (sliced), tinted where used
  engine::SpritePtr logo();
  engine::SpritePtr logo_mask();  // the logo's body alone, for clipping
  engine::SpritePtr shine();
  engine::SpritePtr dot();  // a soft white dot, tinted where used

 private:
  struct Picture {
    engine::Image image;
    std::string name;
    glm::vec4 border{0.0f};
  };
  engine::SpritePtr cached(const std::string& key, const std::function<Picture()>& paint);
  std::map<std::string, engine::SpritePtr> cache_;
};

}  // namespace shell::artwork
