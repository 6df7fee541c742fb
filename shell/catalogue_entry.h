#pragma once
// What the menu and the next-toy ring know of a toy: its scene, its tile (the
// thumbnail drawn by the toy's own painter, a title) and its badges. The game's
// list lives in toys/catalogue.cpp; the menu reads whichever list is active.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace shell {

// Draws the toy's thumbnail into a square picture (row 0 at the bottom).
using ThumbnailPainter = std::function<void(engine::Image&)>;

struct CatalogueEntry {
  std::string scene;                 // the toy's scene name
  std::string title;                 // shown on the tile
  ThumbnailPainter paint_thumbnail;  // the toy's picture on its tile and on the next-toy button
  engine::SceneBuilder build_scene;  // registered under `scene`
  bool isTag = false;                // shows a badge...
  bool isNew = false;                // ...the "NEW" badge rather than the plain tag
  bool isWatchAd = false;            // locked behind a rewarded ad
};

using CatalogueList = std::vector<CatalogueEntry>;

// The list the menu builds its grid from, in authored grid order.
[[nodiscard]] const CatalogueList& active_catalogue();
void set_active_catalogue(CatalogueList list);

// Pixels of a thumbnail (square).
inline constexpr int thumbnail_size = 320;

// The entry's thumbnail as a sprite, painted once per engine.
[[nodiscard]] engine::SpritePtr thumbnail_sprite(engine::Engine& e, const CatalogueEntry& entry);

}  // namespace shell
