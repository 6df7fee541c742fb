/*
 * Registers makers of textures, sprites, sounds and materials with engine::Resources under a path.
 * Each provide function wraps its maker in a closure that also carries the asset's name, and the
 * maker runs when that closure is called, not at registration. provide_house_assets() sends a
 * fixed set through the same functions.
 */
#include "art/registry.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "art/sprites.h"
#include "engine/resources/resources.h"

namespace art {
namespace {

std::string name_of(std::string_view path) {
  // Splits the text without touching the disk: "Sounds/pop" gives "pop".
  return std::filesystem::path(path).filename().string();
}

}  // namespace

void provide_texture(std::string_view path, Painter paint) {
  // The name is stored as a string now, since the closure may run after the text behind path has
  // gone.
  engine::Resources::provide<engine::Texture>(
      path, [paint = std::move(paint), name = name_of(path)] { return texture(paint(), name); });
}

void provide_sprite(std::string_view path, Painter paint, float pixels_per_unit) {
  engine::Resources::provide<engine::Sprite>(path, [paint = std::move(paint), name = name_of(path), pixels_per_unit] {
    return sprite(paint(), name, pixels_per_unit);
  });
}

void provide_sound(std::string_view path, SoundMaker make, SoundOptions options) {
  // options is a copy, so filling in the name leaves the caller's alone.
  if (options.name.empty()) options.name = name_of(path);
  engine::Resources::provide<const engine::AudioClip>(path, [make, options] { return make(options); });
}

void provide_material(std::string_view path, std::function<engine::Material()> make) {
  engine::Resources::provide<engine::Material>(path, [make = std::move(make), name = name_of(path)] {
    auto m = std::make_shared<engine::Material>(make());
    // A name set by the maker wins over the path's.
    if (m->name.empty()) m->name = name;
    return m;
  });
}

void provide_house_assets() {
  const std::pair<const char*, SoundMaker> sounds[] = {
      {"Sounds/pop", pop_sound},       {"Sounds/click", click_sound},   {"Sounds/thud", thud_sound},
      {"Sounds/squish", squish_sound}, {"Sounds/crack", crack_sound},   {"Sounds/whoosh", whoosh_sound},
      {"Sounds/chime", chime_sound},   {"Sounds/splash", splash_sound}, {"Sounds/zap", zap_sound},
  };
  for (const auto& [path, make] : sounds) provide_sound(path, make);
  // hum_loop takes two arguments more than a SoundMaker is given, so the lambda fixes them.
  provide_sound("Sounds/hum", [](const SoundOptions& o) { return hum_loop(110, 1, o); });
  provide_sprite("Sprites/soft_dot", [] { return soft_dot_image(64); });
  provide_sprite("Sprites/soft_shadow", [] { return soft_shadow_image(128, 64); });
  provide_sprite("Sprites/highlight", [] { return highlight_image(128, 128); });
}

}  // namespace art
