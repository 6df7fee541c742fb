#pragma once
// The UI every popper board shares: the candy wash that sweeps up over a
// finished board, and the big "popped/total" counter over it.
#include <string>

#include "engine/anim/anim_controller.h"
#include "engine/core/engine.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace toys::scene {

// The wash's animator: its bool `parameter` sweeps it up from `travel` below
// its place and on above it, fading in and out.
[[nodiscard]] engine::AnimatorControllerPtr pop_wash_controller(float travel, const char* parameter);

// The wash ("Filler") on `canvas`, `height` reference pixels tall, waiting
// below the screen until its animator's `parameter` is set.
engine::UiImage* pop_fill_wash(engine::Engine& e, engine::Object* canvas, const char* parameter, float height);

// The counter centred `from_top` below the top of `canvas`, showing "0/0".
engine::Text* pop_counter(engine::Engine& e, engine::Object* canvas, float from_top);
// What the counter shows: popped, "/", and the bubbles on the board.
[[nodiscard]] std::string pop_tally(int popped, int total);

}  // namespace toys::scene
