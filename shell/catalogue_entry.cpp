#include "shell/catalogue_entry.h"

#include <atomic>
#include <future>
#include <map>

#include "art/art_cache.h"
#include "art/paint_workers.h"
#include "shell/shell_art.h"

namespace shell {

namespace {

CatalogueList& active_list() {
  static CatalogueList list;
  return list;
}

std::atomic<bool>& waiting_for_thumbnails() {
  static std::atomic<bool> wait{true};
  return wait;
}

std::string thumbnail_key(const std::string& scene) {
  return "thumb/" + scene;
}

engine::Image paint_thumbnail(const ThumbnailPainter& paint) {
  engine::Image img(thumbnail_size, thumbnail_size, engine::rgb(0xEAF4FF));
  if (paint) paint(img);
  artwork::round_corners(img, 44.0f);
  return img;
}

// The thumbnails of one engine: each sprite, and its picture once asked for.
struct ThumbnailBook {
  explicit ThumbnailBook(engine::Engine&) {}
  struct Page {
    std::string scene;
    ThumbnailPainter paint;
    engine::SpritePtr sprite;
    std::shared_future<engine::Image> picture;  // valid once requested
  };
  std::map<std::string, Page, std::less<>> pages;
  std::map<const engine::Sprite*, Page*> by_sprite;
  long long textured_frame = -1;  // the last frame that gave a sprite its texture without waiting

  Page* find(const engine::SpritePtr& sprite) {
    auto it = by_sprite.find(sprite.get());
    return it == by_sprite.end() ? nullptr : it->second;
  }
  void request(Page& p) {
    if (p.picture.valid() || p.sprite->texture) return;
    p.picture = art::paint_later([paint = p.paint, key = thumbnail_key(p.scene)] {
      return art::cached_art(key, [&paint] { return art::Painted{paint_thumbnail(paint)}; }).image;
    });
  }
};

}  // namespace

engine::Image paint_thumbnail_picture(const CatalogueEntry& entry) {
  return paint_thumbnail(entry.paint_thumbnail);
}

std::string thumbnail_art_key(const CatalogueEntry& entry) {
  return thumbnail_key(entry.scene);
}

const CatalogueList& active_catalogue() {
  return active_list();
}

void set_active_catalogue(CatalogueList list) {
  active_list() = std::move(list);
}

engine::SpritePtr thumbnail_sprite(engine::Engine& e, const CatalogueEntry& entry) {
  auto& book = e.service<ThumbnailBook>();
  if (auto it = book.pages.find(entry.scene); it != book.pages.end()) return it->second.sprite;
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = thumbnail_key(entry.scene);
  // Its size is known before its picture is painted, so an image sized to it
  // (the next-toy card) is laid out right while the picture is still coming.
  sprite->rect = {0, 0, float(thumbnail_size), float(thumbnail_size)};
  auto& page = book.pages[entry.scene];
  page = {entry.scene, entry.paint_thumbnail, sprite, {}};
  book.by_sprite[sprite.get()] = &page;
  return sprite;
}

void request_thumbnail(engine::Engine& e, const engine::SpritePtr& sprite) {
  auto& book = e.service<ThumbnailBook>();
  if (auto* page = book.find(sprite)) book.request(*page);
}

bool resolve_thumbnail(engine::Engine& e, const engine::SpritePtr& sprite, bool wait) {
  if (!sprite) return false;
  if (sprite->texture) return true;
  auto& book = e.service<ThumbnailBook>();
  auto* page = book.find(sprite);
  if (!page) return false;
  book.request(*page);
  const long long frame = e.time().frame_count();
  if (!wait) {
    // A frame that never waits makes one texture at most (its upload is the
    // frame's cost): pictures arriving together come in over a few frames.
    if (book.textured_frame == frame) return false;
    if (page->picture.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    book.textured_frame = frame;
  }
  // The texture is made here, on the main thread; the sprite keeps its identity.
  engine::SpritePtr made = artwork::make_sprite(page->picture.get(), sprite->name);
  *sprite = *made;
  page->picture = {};
  return true;
}

void prepare_thumbnails(engine::Engine& e, size_t count) {
  if (art::paint_workers() == 0) return;
  const CatalogueList& list = active_catalogue();
  for (size_t i = 0; i < list.size() && i < count; ++i) request_thumbnail(e, thumbnail_sprite(e, list[i]));
}

void set_thumbnails_wait(bool wait) {
  waiting_for_thumbnails() = wait;
}

bool thumbnails_wait() {
  return waiting_for_thumbnails();
}

}  // namespace shell
