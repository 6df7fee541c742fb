/*
 * Keeps the text as UTF-8 but edits it as code points, which are also the caret's unit. Edits
 * decode the text, change the list and hand it to replace(), the one place that writes text_; it
 * also applies the limits and tells listeners. Focus is separate state: activate() starts it,
 * deactivate() ends it and raises on_end_edit. refresh_view() pushes text, placeholder state and
 * the blinking caret to the shown components after each change and on every update.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

int InputField::length() const {
  return int(utf8_decode(text_).size());
}

// The caret is clamped after line breaks and overflow are cut, and listeners run last, when text,
// caret and view already agree.
void InputField::replace(std::vector<uint32_t> cps, int caret, bool notify) {
  if (!multi_line) std::erase_if(cps, [](uint32_t c) { return c == '\n' || c == '\r'; });
  if (character_limit > 0 && int(cps.size()) > character_limit) cps.resize(size_t(character_limit));
  std::string s = utf8_encode(cps);
  caret_ = std::clamp(caret, 0, int(cps.size()));
  const bool changed = s != text_;
  text_ = std::move(s);
  refresh_view();
  if (changed && notify) on_value_changed.invoke(text_);
}

void InputField::set_text(const std::string& s) {
  const auto cps = utf8_decode(s);
  replace(cps, int(cps.size()), true);
}

void InputField::set_text_without_notify(const std::string& s) {
  const auto cps = utf8_decode(s);
  replace(cps, int(cps.size()), false);
}

void InputField::set_caret_position(int p) {
  caret_ = std::clamp(p, 0, length());
  focus_time_ = attached() ? engine().time().unscaled_time() : 0;  // the caret shows at once after a move
  refresh_view();
}

void InputField::insert(const std::string& utf8) {
  std::vector<uint32_t> cps = utf8_decode(text_);
  std::vector<uint32_t> add = utf8_decode(utf8);
  if (!multi_line) std::erase_if(add, [](uint32_t c) { return c == '\n' || c == '\r'; });
  // Trims the insertion, not the result: with limit 5, "abcd" and the caret at 1, inserting "XY"
  // gives "aXbcd", where the cut in replace() alone would drop the final d.
  if (character_limit > 0) {
    const int room = std::max(0, character_limit - int(cps.size()));
    if (int(add.size()) > room) add.resize(size_t(room));
  }
  if (add.empty()) return;
  const int at = std::clamp(caret_, 0, int(cps.size()));
  cps.insert(cps.begin() + at, add.begin(), add.end());
  replace(std::move(cps), at + int(add.size()), true);
}

// Removes one code point, so a letter followed by a combining accent loses the accent first.
void InputField::backspace() {
  std::vector<uint32_t> cps = utf8_decode(text_);
  const int at = std::clamp(caret_, 0, int(cps.size()));
  if (at == 0) return;
  cps.erase(cps.begin() + (at - 1));
  replace(std::move(cps), at - 1, true);
}

void InputField::delete_forward() {
  std::vector<uint32_t> cps = utf8_decode(text_);
  const int at = std::clamp(caret_, 0, int(cps.size()));
  if (at >= int(cps.size())) return;
  cps.erase(cps.begin() + at);
  replace(std::move(cps), at, true);
}

void InputField::process_key(UiKey key) {
  switch (key) {
    case UiKey::backspace:
      backspace();
      break;
    case UiKey::delete_forward:
      delete_forward();
      break;
    case UiKey::left:
      set_caret_position(caret_ - 1);
      break;
    case UiKey::right:
      set_caret_position(caret_ + 1);
      break;
    case UiKey::home:
      set_caret_position(0);
      break;
    case UiKey::end:
      set_caret_position(length());
      break;
    case UiKey::enter:
      if (multi_line) {
        insert("\n");
      } else {
        deactivate();
      }
      break;
    case UiKey::escape:
      deactivate();
      break;
  }
}

void InputField::activate() {
  if (focused_ || !is_interactable()) return;
  focused_ = true;
  focus_time_ = engine().time().unscaled_time();
  refresh_view();
}

// Focus is cleared before listeners run, so a nested call returns at once, and Enter followed by a
// deselect raises on_end_edit once.
void InputField::deactivate() {
  if (!focused_) return;
  focused_ = false;
  refresh_view();
  on_end_edit.invoke(text_);
}

void InputField::on_select(PointerEventData&) {
  activate();
}
void InputField::on_deselect(PointerEventData&) {
  deactivate();
}

void InputField::on_pointer_click(PointerEventData& data) {
  if (!is_interactable()) return;
  activate();
  set_caret_position(caret_from_screen(data.position));
}

// Without a Text, or when the point cannot be mapped onto it, the caret goes to the end of the
// text.
int InputField::caret_from_screen(Vec2 screen) {
  Text* t = text_component.get();
  if (!t) return length();
  const auto p = ui_screen_to_local(t->transform(), screen, ui_camera(t->object()));
  if (!p) return length();
  const TextLayout& l = t->layout();
  if (l.lines.empty()) return 0;
  // The nearest line, then the nearest gap between characters on it.
  size_t line = 0;
  float best = std::abs(l.lines[0].baseline - p->y);
  for (size_t i = 1; i < l.lines.size(); ++i)
    if (float d = std::abs(l.lines[i].baseline - p->y); d < best) best = d, line = i;
  const TextLine& tl = l.lines[line];
  int index = tl.first;
  float best_x = std::abs(tl.x - p->x);
  for (const PlacedGlyph& g : l.glyphs) {
    if (g.line != int(line)) continue;
    // A glyph offers the gap at its far edge: index 3 with pen 10 and advance 8 offers caret 4 at
    // x 18. On a tie the earlier candidate stays.
    const float end = g.pen.x + g.advance;
    if (float d = std::abs(end - p->x); d < best_x) best_x = d, index = g.index + 1;
  }
  return index;
}

// Drops focus without deactivate(), so on_end_edit is not raised here.
void InputField::on_disable() {
  Selectable::on_disable();
  focused_ = false;
  refresh_view();
}

void InputField::update() {
  Selectable::update();
  refresh_view();
}

void InputField::refresh_view() {
  if (Graphic* ph = placeholder.get()) ph->set_enabled(text_.empty());
  Text* t = text_component.get();
  if (!t) return;
  if (t->text != text_) t->text = text_;
  bool show = focused_;
  if (show && caret_blink_rate > 0 && attached()) {
    // At 0.85 blinks a second a cycle lasts about 1.18 s, and the caret shows during its first
    // half. Resetting focus_time_ restarts the cycle, hence a visible caret.
    const double phase = (engine().time().unscaled_time() - focus_time_) * double(caret_blink_rate);
    show = phase - std::floor(phase) < 0.5;
  }
  t->caret_index = show ? caret_ : -1;
}

}  // namespace engine
