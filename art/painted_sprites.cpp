#include "art/painted_sprites.h"

#include <mutex>

#include "art/sprites.h"

namespace art {

engine::SpritePtr PaintedSprites::get(const std::string& key, const std::function<Painted()>& paint) {
  auto it = sprites_.find(key);
  if (it != sprites_.end()) return it->second;
  static std::mutex guard;
  static std::map<std::string, Painted> painted;
  std::lock_guard<std::mutex> lock(guard);
  auto p = painted.find(key);
  if (p == painted.end()) p = painted.emplace(key, cached_art(key, paint)).first;
  engine::SpritePtr s = sprite(p->second.image, key);
  s->texture->mipmaps = true;
  s->border = p->second.border;
  return sprites_[key] = s;
}

}  // namespace art
