#pragma once
// Small builders for the ad panels on the engine's UI, in the house style of
// the art kit: overlay canvases, dimmed covers, rounded cards with soft
// shadows, glossy candy buttons, stars and gradient backdrops, and bold texts.
#include <functional>
#include <string>

#include "art/palette.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace ads::ui {

using engine::Object;
using engine::Vec2;

// A screen-overlay canvas on the 1080 x 1920 reference resolution; its texts'
// glyphs are made when it starts (TextPrebake).
Object* canvas(engine::Engine& e, std::string name, int sorting_order, engine::Transform* parent);
// A colour rectangle anchored at `anchor` (0..1) with its centre at `position` px.
Object* rect(engine::Engine& e, std::string name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
             engine::Color color);
// A rectangle covering its parent.
Object* cover(engine::Engine& e, std::string name, Object* parent, engine::Color color);
// A bold label; white labels get the dark soft outline that keeps them readable over art.
engine::Text* label(engine::Engine& e, std::string name, Object* parent, std::string s, float size, engine::Color color,
                    Vec2 anchor, Vec2 position, Vec2 box);
// A glossy candy button of the colour's tone with a centred caption; `size` is
// the button's face and the area that takes the tap.
Object* button(engine::Engine& e, std::string name, Object* parent, std::string caption, Vec2 anchor, Vec2 position,
               Vec2 size, engine::Color color, std::function<void()> on_click);

// --- Pictures ---
// A rounded card with a short soft shadow whose face is `size` (the shadow spills outside).
Object* card(engine::Engine& e, std::string name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
             engine::Color face = ::art::ink::paper);
// A picture under parent, centred at `position` from `anchor`; no touches.
engine::UiImage* picture(engine::Engine& e, std::string name, Object* parent, engine::SpritePtr sprite, Vec2 anchor,
                         Vec2 position, Vec2 size, engine::Color tint = engine::Color(1.0f));
// A soft vertical gradient covering parent.
engine::UiImage* backdrop(engine::Engine& e, std::string name, Object* parent, ::art::Gradient g);

// Painted once per process, textures per engine.
[[nodiscard]] engine::SpritePtr star_sprite(engine::Engine& e, bool lit);  // a five-point star, 128 px body
[[nodiscard]] engine::SpritePtr disc_sprite(engine::Engine& e, ::art::Candy c);  // a glossy disc, 256 px body
[[nodiscard]] engine::SpritePtr glow_sprite(engine::Engine& e);                  // a soft white dot

// The image of a kit body is larger than the body by this factor (room for its shadow).
[[nodiscard]] float padded(int body_size);

}  // namespace ads::ui
