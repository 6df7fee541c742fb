/*
 * Builds the state machine's data by name and turns names into indices at once, so states must be
 * added before the transitions or the default that name them. The lists are deques that only grow
 * at the end, so the references returned here stay valid while more entries are added. Lookups are
 * linear and give the first match, or -1.
 */
#include "engine/anim/anim_controller.h"

#include "engine/core/log.h"

namespace engine {

AnimParam& AnimatorController::add_param(std::string name, AnimParamType type) {
  // A name used again keeps its entry and index, so existing uses of it still match; only the type
  // changes here.
  for (AnimParam& p : params_)
    if (p.name == name) {
      p.type = type;
      return p;
    }
  AnimParam& p = params_.emplace_back();
  p.name = std::move(name);
  p.type = type;
  return p;
}

AnimParam& AnimatorController::add_bool(std::string name, bool value) {
  AnimParam& p = add_param(std::move(name), AnimParamType::boolean);
  p.default_boolean = value;
  return p;
}

AnimParam& AnimatorController::add_int(std::string name, int value) {
  AnimParam& p = add_param(std::move(name), AnimParamType::integer);
  p.default_integer = value;
  return p;
}

AnimParam& AnimatorController::add_float(std::string name, float value) {
  AnimParam& p = add_param(std::move(name), AnimParamType::number);
  p.default_number = value;
  return p;
}

AnimParam& AnimatorController::add_trigger(std::string name) {
  return add_param(std::move(name), AnimParamType::trigger);
}

AnimState& AnimatorController::add_state(std::string name, AnimClipPtr clip) {
  AnimState& s = states_.emplace_back();
  s.name = std::move(name);
  s.clip = std::move(clip);
  return s;
}

void AnimatorController::set_default_state(std::string_view name) {
  const int i = state_index(name);
  if (i < 0) {
    Log::warning("anim", "no state '" + std::string(name) + "' to make the default");
    return;
  }
  default_state_ = i;
}

AnimTransition& AnimatorController::add_transition(std::string_view from, std::string_view to) {
  AnimTransition& t = transitions_.emplace_back();
  t.from = state_index(from);
  t.to = state_index(to);
  // state_index gives -1 for a missing name, which in from would mean any state. Both ends are
  // therefore overwritten with -2, which matches neither that marker nor a state index. The entry
  // is still returned, so chained calls have something to fill.
  if (t.from < 0 || t.to < 0) {
    Log::warning("anim", "transition " + std::string(from) + " -> " + std::string(to) + " names a missing state");
    t.from = t.to = -2;  // never fires
  }
  return t;
}

AnimTransition& AnimatorController::add_any_state_transition(std::string_view to) {
  AnimTransition& t = transitions_.emplace_back();
  t.from = -1;
  t.to = state_index(to);
  if (t.to < 0) {
    Log::warning("anim", "transition to missing state " + std::string(to));
    t.from = t.to = -2;
  }
  return t;
}

int AnimatorController::state_index(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return int(i);
  return -1;
}

int AnimatorController::param_index(std::string_view name) const {
  for (size_t i = 0; i < params_.size(); ++i)
    if (params_[i].name == name) return int(i);
  return -1;
}

}  // namespace engine
