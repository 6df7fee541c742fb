/*
 * Keeps a toggle's state, graphic and listeners in step and lets a group hold its members to one
 * on at a time. The setters and clicks meet in set(), which checks the group's rule, stores the
 * state, has the group switch the others off, then updates the graphic and tells listeners. The
 * group writes its members' state directly, so that rule can't refuse those changes.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace engine {

// ---------------------------------------------------------------- Toggle

void Toggle::on_enable() {
  Selectable::on_enable();
  show_graphic();
}

void Toggle::on_destroy() {
  if (ToggleGroup* g = group_.get()) g->remove(*this);
}

void Toggle::set_group(ToggleGroup* g) {
  if (ToggleGroup* old = group_.get()) old->remove(*this);
  group_ = g;
  if (g) {
    g->add(*this);
    // A toggle that joins while on wins over the members already on, and their listeners are told.
    if (is_on_) g->turned_on(*this, true);
  }
}

void Toggle::set_is_on(bool on) {
  set(on, true);
}
void Toggle::set_is_on_without_notify(bool on) {
  set(on, false);
}

void Toggle::set(bool on, bool notify) {
  if (on == is_on_) return;
  ToggleGroup* g = group_.get();
  // A disabled or inactive toggle skips this rule and can be turned off even as the last one on.
  if (!on && g && !g->allow_switch_off && is_active_and_enabled()) {
    // The group keeps one toggle on: this one stays on unless another is.
    bool other_on = false;
    for (Toggle* t : g->active_toggles()) other_on = other_on || t != this;
    if (!other_on) return;
  }
  is_on_ = on;
  // The others go off first, so their listeners run before this toggle's own.
  if (on && g) g->turned_on(*this, notify);
  show_graphic();
  if (notify) on_value_changed.invoke(is_on_);
}

void Toggle::show_graphic() {
  if (Graphic* g = graphic.get()) g->cross_alpha = is_on_ ? 1.0f : 0.0f;
}

void Toggle::on_pointer_click(PointerEventData&) {
  if (is_active_and_enabled() && is_interactable()) set_is_on(!is_on_);
}

// ---------------------------------------------------------------- ToggleGroup

void ToggleGroup::add(Toggle& t) {
  for (const auto& h : toggles_)
    if (h.get() == &t) return;
  toggles_.emplace_back(&t);
}

void ToggleGroup::remove(Toggle& t) {
  // Handles whose toggle is gone are dropped in the same pass.
  std::erase_if(toggles_, [&](const Handle<Toggle>& h) { return !h || h.get() == &t; });
}

void ToggleGroup::turned_on(Toggle& on, bool notify) {
  // Walks a copy, since a listener may change the group's list while it runs.
  for (const auto& h : std::vector<Handle<Toggle>>(toggles_)) {
    Toggle* t = h.get();
    if (!t || t == &on || !t->is_on_) continue;
    t->is_on_ = false;
    t->show_graphic();
    if (notify) t->on_value_changed.invoke(false);
  }
}

bool ToggleGroup::any_toggles_on() const {
  return !active_toggles().empty();
}

std::vector<Toggle*> ToggleGroup::active_toggles() const {
  std::vector<Toggle*> out;
  for (const auto& h : toggles_)
    if (Toggle* t = h.get(); t && t->is_on_) out.push_back(t);
  return out;
}

void ToggleGroup::set_all_toggles_off(bool notify) {
  for (const auto& h : std::vector<Handle<Toggle>>(toggles_)) {
    Toggle* t = h.get();
    if (!t || !t->is_on_) continue;
    t->is_on_ = false;
    t->show_graphic();
    if (notify) t->on_value_changed.invoke(false);
  }
}

}  // namespace engine
