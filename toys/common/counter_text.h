#pragma once
// The big counters over the toys: bold white digits with a dark soft outline,
// their glyphs made when the scene is built so a new number never hitches.
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/text.h"

namespace toys::scene {

// The text's outlined look, with these changes where they are set.
struct CounterStyle {
  float size = 120;
  float outline_width = 7;
  std::optional<engine::Color> outline{};
  std::optional<engine::Vec2> shadow_offset{};
  std::optional<float> shadow_softness{};
  std::string glyphs = "0123456789";  // every character the counter will show
};

// A counter centred at `at` from the `anchor` point of `canvas` (0..1 of its rect).
engine::Text* counter_text(engine::Engine& e, engine::Object* canvas, std::string name, std::string shown,
                           engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size, const CounterStyle& style = {});
// A counter centred `from_top` below the top edge of `canvas`.
engine::Text* counter_text(engine::Engine& e, engine::Object* canvas, std::string name, std::string shown,
                           float from_top, engine::Vec2 size, const CounterStyle& style = {});

// A count as the game prints it: a leading "0" below 10.
[[nodiscard]] std::string two_digits(int count);

}  // namespace toys::scene
