#pragma once
// A one-line (or multi-line) editable text with a caret. A press focuses it;
// a press elsewhere, or Enter, ends the edit. Typed text arrives through the
// event system (EventSystem::feed_text / feed_key) or these calls directly.
#include <string>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class UiKey { backspace, delete_forward, left, right, home, end, enter, escape };

class InputField final : public Cloneable<InputField, Selectable>,
                         public PointerClickHandler,
                         public SelectHandler,
                         public DeselectHandler {
 public:
  Handle<Text> text_component;  // shows the text and the caret
  Handle<Graphic> placeholder;  // shown while the text is empty
  int character_limit = 0;      // in characters; 0: no limit
  bool multi_line = false;
  float caret_blink_rate = 0.85f;  // blinks per second; 0: steady
  UiEvent<const std::string&> on_value_changed;
  UiEvent<const std::string&> on_end_edit;

  [[nodiscard]] const std::string& text() const { return text_; }
  // Cut to the character limit; the caret goes to the end.
  void set_text(const std::string& s);
  void set_text_without_notify(const std::string& s);

  // In characters (code points), 0..length.
  [[nodiscard]] int caret_position() const { return caret_; }
  void set_caret_position(int p);
  [[nodiscard]] int length() const;

  // Editing at the caret; each tells listeners when the text changed.
  void insert(const std::string& utf8);
  void backspace();
  void delete_forward();
  void process_key(UiKey key);

  [[nodiscard]] bool is_focused() const { return focused_; }
  void activate();
  void deactivate();  // ends the edit: on_end_edit hears the text

  void on_pointer_click(PointerEventData& data) override;
  void on_select(PointerEventData& data) override;
  void on_deselect(PointerEventData& data) override;

 protected:
  void on_disable() override;
  void update() override;

 private:
  void replace(std::vector<uint32_t> cps, int caret, bool notify);
  void refresh_view();
  [[nodiscard]] int caret_from_screen(Vec2 screen);

  std::string text_;
  int caret_ = 0;
  bool focused_ = false;
  double focus_time_ = 0;
};

}  // namespace engine
