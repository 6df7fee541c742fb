#pragma once
// Sprites painted from the kit on first use: the pixels are painted once per
// process (painting is slow, and every engine of a test run would repaint the
// same pictures), or read back from the picture cache when it is on (see
// art/art_cache.h), while each engine that asks gets textures of its own.
//
//   auto& kit = e.service<art::PaintedSprites>();
//   engine::SpritePtr card = kit.get("card 600x400", [] { return art::Painted{art::card_image(600, 400)}; });
#include <functional>
#include <map>
#include <string>

#include "art/art_cache.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace art {

// The picture painted under `key`, painted once per process (or read back
// from the picture cache); for pictures that become textures of another kind
// (a material's, a repeating surface's).
[[nodiscard]] const Painted& painted_once(const std::string& key, const std::function<Painted()>& paint);

class PaintedSprites {
 public:
  explicit PaintedSprites(engine::Engine&) {}
  // The sprite painted under `key`; `paint` runs only the first time the process meets the key.
  engine::SpritePtr get(const std::string& key, const std::function<Painted()>& paint);

 private:
  std::map<std::string, engine::SpritePtr> sprites_;
};

}  // namespace art
