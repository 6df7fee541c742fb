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

// The entry's thumbnail as its painter makes it, and the key the picture cache keeps it under.
[[nodiscard]] engine::Image paint_thumbnail_picture(const CatalogueEntry& entry);
[[nodiscard]] std::string thumbnail_art_key(const CatalogueEntry& entry);

// The entry's thumbnail as a sprite, one per engine and toy. Nothing is painted
// yet: the sprite has no texture until its picture is ready and resolved (a
// ThumbnailSlot does both for the images that show it).
[[nodiscard]] engine::SpritePtr thumbnail_sprite(engine::Engine& e, const CatalogueEntry& entry);

// Starts painting (or loading from the picture cache) a thumbnail sprite's
// picture, on a paint worker when there are some; once per sprite.
void request_thumbnail(engine::Engine& e, const engine::SpritePtr& sprite);
// Gives a thumbnail sprite its texture once its picture is ready; with wait,
// waits for the picture. Without wait, one sprite a frame at most gets its
// texture. True once the sprite has its texture.
bool resolve_thumbnail(engine::Engine& e, const engine::SpritePtr& sprite, bool wait);
// Starts the first `count` thumbnails of the active list on the paint workers
// (nothing when there are no workers: nothing is painted before it is shown).
void prepare_thumbnails(engine::Engine& e, size_t count);

// Whether thumbnails coming into view wait for their pictures (the default:
// every run shows the same frames) or show the card's face until the picture
// is ready and fade it in (a window, where a frame must never wait).
void set_thumbnails_wait(bool wait);
[[nodiscard]] bool thumbnails_wait();

}  // namespace shell
