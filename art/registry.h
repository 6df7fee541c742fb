#pragma once
// The art kit's assets by name, served by engine::Resources::load<T>(path). Providing one costs
// nothing: it is painted or synthesised on its first load and kept from then on. An asset's
// own name is the last part of its path ("food0" for "Sprites/food0").
//
//   art::provide_sprite("Sprites/food0", [] { return art::circle_sprite(96, art::tone(art::Candy::pink)); });
//   engine::SpritePtr thumb = engine::Resources::load<engine::Sprite>("Sprites/food0");
//   engine::ClipPtr pop = engine::Resources::load<const engine::AudioClip>("Sounds/pop");
#include <functional>
#include <string_view>

#include "art/canvas.h"
#include "art/sounds.h"
#include "engine/render/material.h"

namespace art {

using Painter = std::function<Image()>;

void provide_texture(std::string_view path, Painter paint);
void provide_sprite(std::string_view path, Painter paint, float pixels_per_unit = 100);
// A clip made as make(options); its name is the path's last part unless options name it.
void provide_sound(std::string_view path, SoundMaker make, SoundOptions options = {});
void provide_material(std::string_view path, std::function<engine::Material()> make);

// The house set any toy may load: "Sounds/" + pop, click, thud, squish, crack, whoosh,
// chime, splash, zap and hum (a seamless 1 s loop); "Sprites/" + soft_dot, soft_shadow
// and highlight. The program provides it at start.
void provide_house_assets();

}  // namespace art
