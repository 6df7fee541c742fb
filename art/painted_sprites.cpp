/*
 * Keeps painted pictures once for the process and the sprites made from them once per
 * PaintedSprites, so a repeated key skips both painting and texture making.
 */
#include "art/painted_sprites.h"

#include <mutex>

#include "art/sprites.h"

namespace art {

const Painted& painted_once(const std::string& key, const std::function<Painted()>& paint) {
  static std::mutex guard;
  static std::map<std::string, Painted> painted;  // a map: what it holds stays where it is
  // Held through painting too, so a second caller waits for the picture, and paint must not call
  // painted_once itself.
  std::lock_guard<std::mutex> lock(guard);
  auto p = painted.find(key);
  if (p == painted.end()) p = painted.emplace(key, cached_art(key, paint)).first;
  return p->second;
}

engine::SpritePtr PaintedSprites::get(const std::string& key, const std::function<Painted()>& paint) {
  auto it = sprites_.find(key);
  if (it != sprites_.end()) return it->second;
  const Painted& p = painted_once(key, paint);
  engine::SpritePtr s = sprite(p.image, key);
  s->texture->mipmaps = true;
  s->border = p.border;
  return sprites_[key] = s;
}

}  // namespace art
