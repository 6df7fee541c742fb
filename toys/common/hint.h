#pragma once
// The quiet line that tells a new player what to do, with an optional hand
// pointing at the thing to touch, and a fade that takes it away once the
// player has done it.
#include <functional>
#include <optional>
#include <string>

#include "art/palette.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace toys::scene {

struct HintSpec {
  std::string name = "Hint";
  std::string text;
  float size = 46;
  engine::Color color = art::ink::slate;
  engine::Vec2 anchor{0.5f, 0};  // of the canvas
  engine::Vec2 at{0, 470};       // from the anchor, in reference pixels
  engine::Vec2 box{960, 70};
  // The hand, placed from the text's centre; none when unset.
  std::optional<engine::Vec2> hand_at{};
  float hand_size = 110;
  engine::Color hand_color = art::ink::plum;
};

// The hint's text (its hand is a child of it, so it goes with the text).
engine::Text* build_hint(engine::Engine& e, engine::Object* canvas, const HintSpec& hint);

// Fades the hint out over `seconds` once `done` reads true, then hides it
// (at once when `seconds` is 0).
class HintFade : public engine::Behaviour {
 public:
  engine::Handle<engine::Text> hint;
  std::function<bool()> done;
  float seconds = 0.6f;

 protected:
  void late_update() override;

 private:
  bool fading_ = false;
};

// build_hint, with a HintFade on the hint itself.
engine::Text* build_fading_hint(engine::Engine& e, engine::Object* canvas, const HintSpec& hint,
                                std::function<bool()> done, float seconds = 0.6f);

}  // namespace toys::scene
