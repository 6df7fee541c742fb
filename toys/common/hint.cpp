/*
 * Builds the hint's text with its optional hand, and can add a component that fades both. That
 * component polls `done` each frame, lowers the text's alpha once it reads true, and deactivates
 * the text object at zero, which hides the hand with it.
 */
#include "toys/common/hint.h"

#include <algorithm>

#include "engine/ui/ui_image.h"
#include "shell/shell_art.h"
#include "shell/ui_build.h"

namespace toys::scene {

engine::Text* build_hint(engine::Engine& e, engine::Object* canvas, const HintSpec& hint) {
  namespace ui = shell::ui;
  engine::Text* t = ui::text(e, hint.name, canvas, hint.text, hint.size, hint.color);
  ui::place(&t->object(), hint.anchor, hint.at, hint.box);
  t->bold = true;
  // Neither the text nor the hand may catch presses, or the hint would block the thing it points
  // at.
  t->raycast_target = false;
  if (hint.hand_at) {
    auto& shell_art = e.service<shell::artwork::ShellArt>();
    engine::UiImage* hand =
        ui::image(e, "Hint Hand", &t->object(), shell_art.icon(shell::artwork::Glyph::hand, hint.hand_color));
    ui::place(&hand->object(), engine::Vec2(0.5f), *hint.hand_at, engine::Vec2(hint.hand_size));
    hand->raycast_target = false;
  }
  return t;
}

void HintFade::late_update() {
  engine::Text* t = hint.get();
  // Also ends the work once the fade has hidden the text; while the text is inactive, `done` is
  // not asked.
  if (!t || !t->object().active_self()) return;
  // Latches: after `done` has read true once it is not called again, and the fade runs on even if
  // the condition turns false.
  fading_ = fading_ || (done && done());
  if (!fading_) return;
  // The rate is that of a full alpha, so a text that starts at 0.5 with 0.6 seconds is gone after
  // 0.3.
  t->color.a = seconds > 0 ? std::max(0.0f, t->color.a - engine().time().delta_time() / seconds) : 0.0f;
  for (engine::UiImage* hand : t->object().get_components_in_children<engine::UiImage>()) hand->color.a = t->color.a;
  if (t->color.a <= 0) t->object().set_active(false);
}

engine::Text* build_fading_hint(engine::Engine& e, engine::Object* canvas, const HintSpec& hint,
                                std::function<bool()> done, float seconds) {
  engine::Text* t = build_hint(e, canvas, hint);
  // On the canvas: the fade keeps running while the hint itself is hidden.
  auto* fade = canvas->add_component<HintFade>();
  fade->hint = t;
  fade->done = std::move(done);
  fade->seconds = seconds;
  return t;
}

}  // namespace toys::scene
