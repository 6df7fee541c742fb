#include "shell/catalogue_entry.h"

#include <map>

#include "shell/shell_art.h"

namespace shell {

namespace {

CatalogueList& active_list() {
  static CatalogueList list;
  return list;
}

// Thumbnails of one engine, painted on first use.
struct ThumbnailCache {
  explicit ThumbnailCache(engine::Engine&) {}
  std::map<std::string, engine::SpritePtr, std::less<>> sprites;
};

}  // namespace

const CatalogueList& active_catalogue() {
  return active_list();
}

void set_active_catalogue(CatalogueList list) {
  active_list() = std::move(list);
}

engine::SpritePtr thumbnail_sprite(engine::Engine& e, const CatalogueEntry& entry) {
  auto& cache = e.service<ThumbnailCache>().sprites;
  if (auto it = cache.find(entry.scene); it != cache.end()) return it->second;
  engine::Image img(thumbnail_size, thumbnail_size, engine::rgb(0xEAF4FF));
  if (entry.paint_thumbnail) entry.paint_thumbnail(img);
  artwork::round_corners(img, 44.0f);
  auto sprite = artwork::make_sprite(std::move(img), "thumb/" + entry.scene);
  cache.emplace(entry.scene, sprite);
  return sprite;
}

}  // namespace shell
