/*
 * Builds counter labels with the shell's UI helpers and lays the style over them. The overload
 * that takes from_top only turns that distance into an anchor and an offset, then hands on to the
 * other one.
 */
#include "toys/common/counter_text.h"

#include "shell/ui_build.h"

namespace toys::scene {

engine::Text* counter_text(engine::Engine& e, engine::Object* canvas, std::string name, std::string shown,
                           engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size, const CounterStyle& style) {
  engine::Text* t = shell::ui::text(e, std::move(name), canvas, std::move(shown), style.size, engine::Color(1));
  // Must come before the lines below: they replace parts of this look, and an optional left unset
  // keeps what the look gave.
  t->use_outlined_look();
  t->outline_width = style.outline_width;
  if (style.outline) t->outline_color = *style.outline;
  if (style.shadow_offset) t->shadow_offset = *style.shadow_offset;
  if (style.shadow_softness) t->shadow_softness = *style.shadow_softness;
  t->set_alignment(engine::HAlign::center, engine::VAlign::middle);
  t->prepared_glyphs = style.glyphs;
  shell::ui::place(&t->object(), anchor, at, size);
  return t;
}

engine::Text* counter_text(engine::Engine& e, engine::Object* canvas, std::string name, std::string shown,
                           float from_top, engine::Vec2 size, const CounterStyle& style) {
  // The anchor is the middle of the top edge and y grows upwards, so 200 from the top becomes an
  // offset of -200.
  return counter_text(e, canvas, std::move(name), std::move(shown), engine::Vec2(0.5f, 1), engine::Vec2(0, -from_top),
                      size, style);
}

std::string two_digits(int count) {
  // 7 becomes "07" and 12 stays "12"; a negative count is printed as it is.
  return count >= 0 && count <= 9 ? "0" + std::to_string(count) : std::to_string(count);
}

}  // namespace toys::scene
