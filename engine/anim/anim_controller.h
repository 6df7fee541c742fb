#pragma once
// The state machine an animator runs: parameters, states holding clips, and
// transitions between states on conditions over the parameters. One controller
// is shared by every animator (and every template copy) that uses it.
//
//   auto ctl = std::make_shared<AnimatorController>();
//   ctl->add_bool("Tap");
//   ctl->add_state("Idle", idle);
//   ctl->add_state("Pressed", pressed);
//   ctl->add_transition("Idle", "Pressed").when("Tap", AnimCondition::Mode::if_true);
//   ctl->add_transition("Pressed", "Idle").when("Tap", AnimCondition::Mode::if_not).with_duration(0.1f);
//   ctl->add_any_state_transition("Hit").when("hit", AnimCondition::Mode::if_true);  // a trigger
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_clip.h"

namespace engine {

enum class AnimParamType : uint8_t { boolean, integer, number, trigger };

struct AnimParam {
  std::string name;
  AnimParamType type = AnimParamType::boolean;
  float default_number = 0;
  int default_integer = 0;
  bool default_boolean = false;
};

struct AnimCondition {
  enum class Mode : uint8_t {
    if_true,    // a bool or a set trigger
    if_not,     // a bool that is false
    greater,    // int or float above the threshold
    less,       // int or float below it
    equals,     // int equal to it
    not_equal,  // int other than it
  };
  std::string parameter;
  Mode mode = Mode::if_true;
  float threshold = 0;
};

struct AnimTransition {
  int from = -1;  // a state index, or -1 for "any state"
  int to = 0;
  std::vector<AnimCondition> conditions;  // all must hold
  // With an exit time the transition may only fire once the state's normalized
  // time passes exit_time: every cycle at that fraction when exit_time < 1 on a
  // looping clip, once otherwise; a clip that does not loop keeps waiting at its
  // end until the conditions hold. Without an exit time it needs a condition.
  bool has_exit_time = false;
  float exit_time = 1;
  float duration = 0;  // seconds of cross-fade; 0 cuts
  float offset = 0;    // normalized time the destination starts at
  bool can_transition_to_self = false;  // any-state transitions only

  AnimTransition& when(std::string parameter, AnimCondition::Mode mode, float threshold = 0) {
    conditions.push_back({std::move(parameter), mode, threshold});
    return *this;
  }
  AnimTransition& with_exit_time(float normalized) {
    has_exit_time = true;
    exit_time = normalized;
    return *this;
  }
  AnimTransition& with_duration(float seconds) {
    duration = seconds;
    return *this;
  }
  AnimTransition& with_offset(float normalized) {
    offset = normalized;
    return *this;
  }
};

struct AnimState {
  std::string name;
  AnimClipPtr clip;  // may be empty: the state holds whatever pose there is
  float speed = 1;
  std::string speed_parameter;  // a float parameter multiplying speed, if set
};

class AnimatorController {
 public:
  AnimatorController() = default;

  AnimParam& add_bool(std::string name, bool value = false);
  AnimParam& add_int(std::string name, int value = 0);
  AnimParam& add_float(std::string name, float value = 0);
  AnimParam& add_trigger(std::string name);

  // The first state added is the default unless set_default_state says otherwise.
  AnimState& add_state(std::string name, AnimClipPtr clip);
  void set_default_state(std::string_view name);
  // Checked in the order they were added.
  AnimTransition& add_transition(std::string_view from, std::string_view to);
  // Checked before the current state's own transitions.
  AnimTransition& add_any_state_transition(std::string_view to);

  [[nodiscard]] int state_index(std::string_view name) const;
  [[nodiscard]] int param_index(std::string_view name) const;
  [[nodiscard]] int default_state() const { return default_state_; }
  [[nodiscard]] const std::deque<AnimState>& states() const { return states_; }
  [[nodiscard]] const std::deque<AnimParam>& params() const { return params_; }
  [[nodiscard]] const std::deque<AnimTransition>& transitions() const { return transitions_; }

 private:
  AnimParam& add_param(std::string name, AnimParamType type);

  std::deque<AnimParam> params_;
  std::deque<AnimState> states_;
  std::deque<AnimTransition> transitions_;
  int default_state_ = 0;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
