#pragma once
// An on/off control. Its graphic (a check mark) shows while it is on. In a
// group, turning one on turns the others off.
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ToggleGroup;

class Toggle final : public Cloneable<Toggle, Selectable>, public PointerClickHandler {
 public:
  Handle<Graphic> graphic;  // shown while on
  UiEvent<bool> on_value_changed;

  [[nodiscard]] bool is_on() const { return is_on_; }
  void set_is_on(bool on);  // tells listeners when it changes
  void set_is_on_without_notify(bool on);
  [[nodiscard]] ToggleGroup* group() const { return group_.get(); }
  void set_group(ToggleGroup* g);

  void on_pointer_click(PointerEventData& data) override;

 protected:
  void on_enable() override;
  void on_destroy() override;

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);
  void show_graphic();
  bool is_on_ = false;
  Handle<ToggleGroup> group_;
};

class ToggleGroup final : public Cloneable<ToggleGroup, Behaviour> {
 public:
  bool allow_switch_off = false;  // whether the last toggle on may be turned off
  [[nodiscard]] bool any_toggles_on() const;
  [[nodiscard]] std::vector<Toggle*> active_toggles() const;
  void set_all_toggles_off(bool notify = true);

 private:
  friend class Toggle;
  void add(Toggle& t);
  void remove(Toggle& t);
  void turned_on(Toggle& t, bool notify);
  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine
