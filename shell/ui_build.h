#pragma once
// Small helpers the shell's scene builders lay their UI out with.
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace shell::ui {

using engine::Object;
using engine::Vec2;

// A screen canvas scaled from the 1080 x 1920 reference, fitted by CanvasSetting; its
// texts' glyphs are made when it starts (TextPrebake).
Object* canvas(engine::Engine& e, std::string name, int sorting_order, engine::Transform* parent = nullptr);

// An empty rect under parent.
Object* node(engine::Engine& e, std::string name, Object* parent);
// Centred at `position` from one anchor point of the parent (0..1 of its rect).
void place(Object* o, Vec2 anchor, Vec2 position, Vec2 size);
// The same with another pivot (0..1 of the own rect) standing at `position`.
void place(Object* o, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size);
// Fills the parent, inset by (left, bottom, right, top).
void stretch(Object* o, glm::vec4 insets = glm::vec4(0.0f));

engine::UiImage* image(engine::Engine& e, std::string name, Object* parent, engine::SpritePtr sprite,
                       engine::Color color = engine::Color(1.0f));
// A sliced sprite image.
engine::UiImage* sliced(engine::Engine& e, std::string name, Object* parent, engine::SpritePtr sprite,
                        engine::Color color = engine::Color(1.0f));
engine::Text* text(engine::Engine& e, std::string name, Object* parent, std::string s, float size, engine::Color color,
                   engine::HAlign align = engine::HAlign::center);
// A picture that is a button; the button's tint follows the press.
engine::Button* button(engine::Engine& e, std::string name, Object* parent, engine::SpritePtr sprite);

}  // namespace shell::ui
