// The bubble wrap's menu picture: a close look at the sheet, offset rows of
// glossy air bubbles running off the tile's edges, two of them popped flat
// with a puff of air over the newest one. Drawn at any square size; laid out
// on a 320 grid.
#include <algorithm>
#include <cmath>

#include "art/canvas.h"
#include "toys/pop/bubble_wrap_art.h"
#include "toys/pop/bubble_wrap_scene.h"

namespace toys {

void paint_bubble_wrap_thumbnail(engine::Image& img) {
  const float s = float(std::min(img.width, img.height)) / 320.0f;
  auto P = [s](float x, float y) { return art::Vec2(x * s, y * s); };

  // A deeper blue than the scene's, so the clear plastic reads on a small tile.
  bubble_art::paint_backdrop(img, {engine::rgb(0x9ED8FF), engine::rgb(0x5C9EF0)});
  // The film's sheen: two soft diagonal bands of light.
  const art::Vec2 across = glm::normalize(art::Vec2(1, 0.6f));
  art::fill(img, art::rounded_rect(P(160, 160), P(170, 170), 0), [=](art::Vec2 p) {
    const float d = glm::dot(p - P(160, 160), across) / s;
    const float band = 0.22f * std::exp(-std::pow((d + 70) / 26, 2.0f)) + 0.14f * std::exp(-std::pow((d - 95) / 14, 2.0f));
    return art::with_alpha(art::ink::white, band);
  });

  const std::vector<bubble_art::BubbleLook> looks = bubble_art::bubble_looks();
  constexpr float r = 42, pitch = 104, row_pitch = 90;
  int n = 0;
  for (int row = 0; row < 4; ++row) {
    const float y = 296 - float(row) * row_pitch;
    const float x0 = row % 2 == 0 ? 8 : 8 + pitch * 0.5f;
    for (float x = x0 - pitch; x < 320 + pitch; x += pitch, ++n) {
      const bool popped = (row == 1 && x > 150 && x < 220) || (row == 2 && x > 100 && x < 150);
      if (popped)
        bubble_art::paint_popped(img, P(x, y), r * s, uint32_t(n));
      else
        bubble_art::paint_bubble(img, P(x, y), r * s, looks[size_t(n) % looks.size()]);
    }
  }
  // The air of the newest pop.
  const art::Vec2 puff = P(164, 206);
  const art::Vec2 offsets[] = {{-52, 18}, {-40, -30}, {48, 26}, {56, -12}, {8, 50}, {-10, -52}, {30, -44}};
  const float sizes[] = {9, 7, 8, 6, 7, 5, 6};
  for (int i = 0; i < 7; ++i)
    art::fill(img, art::circle(puff + offsets[i] * s, sizes[i] * s),
              art::radial(puff + offsets[i] * s, sizes[i] * s, art::with_alpha(art::ink::white, 0.95f),
                          art::with_alpha(art::ink::white, 0.0f)));
}

}  // namespace toys
