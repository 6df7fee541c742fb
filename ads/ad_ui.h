#pragma once
// Small builders for the ad panels (overlay canvases, plain rectangles, texts
// and buttons) on the engine's UI.
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/image.h"
#include "engine/ui/text.h"

namespace ads::ui {

using engine::Object;
using engine::Vec2;

// A screen-overlay canvas on the 1080 x 1920 reference resolution.
Object* canvas(engine::Engine& e, std::string name, int sorting_order, engine::Transform* parent);
// A colour rectangle anchored at `anchor` (0..1) with its centre at `position` px.
Object* rect(engine::Engine& e, std::string name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
             engine::Color color);
// A rectangle covering its parent.
Object* cover(engine::Engine& e, std::string name, Object* parent, engine::Color color);
engine::Text* label(engine::Engine& e, std::string name, Object* parent, std::string s, float size, engine::Color color,
                    Vec2 anchor, Vec2 position, Vec2 box);
// A button with a centred caption.
Object* button(engine::Engine& e, std::string name, Object* parent, std::string caption, Vec2 anchor, Vec2 position,
               Vec2 size, engine::Color color, std::function<void()> on_click);

}  // namespace ads::ui
