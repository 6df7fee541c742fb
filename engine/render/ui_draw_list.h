#pragma once
// What the UI hands the renderer each frame: screen-space quads in draw order,
// with optional rectangle clips and stencil masks. Screen pixels, origin bottom left.
#include <array>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/render/texture.h"

namespace engine {

struct UiQuad {
  std::array<glm::vec2, 4> corners;  // bottom-left, bottom-right, top-right, top-left
  std::array<glm::vec2, 4> uvs;      // 0..1 in the texture
  Color color{1.0f};
  TexturePtr texture;                // null: plain colour
  int clip = -1;                     // index into UiDrawList::clips, -1: none
  int stencil_depth = 0;             // drawn only where the mask depth equals this
  bool writes_mask = false;          // a mask graphic: increments the stencil where drawn
  bool pops_mask = false;            // the same mask after its children: decrements where drawn
                                     // (mask quads write where the texture's alpha covers, even at colour alpha 0)
  bool alpha_is_coverage = false;    // glyphs: the texture's alpha is the coverage, colour from `color`
};

struct UiDrawList {
  std::vector<UiQuad> quads;
  std::vector<Rect> clips;
  void clear() {
    quads.clear();
    clips.clear();
  }
};

}  // namespace engine
