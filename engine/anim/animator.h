#pragma once
// The animator: runs a controller's state machine on its object and writes the
// current clip's pose into the object and its children every frame, in
// Stage::animators (after late updates).
//
//   auto* a = obj->add_component<Animator>(controller);
//   a->set_bool("Tap", true);  // the Idle -> Pressed transition fires this frame
//
// Time: the state's clip advances by the frame time (scaled, or unscaled in
// AnimatorUpdateMode::unscaled) times speed() times the state's speed. A
// transition with a duration cross-fades: both clips play and their poses are
// blended linearly; it cannot be interrupted. At most one transition starts
// per frame. Events of both clips fire during a cross-fade.
//
// Disabling the animator (or its object) holds the pose where it is; unless
// keep_state_on_disable is set, the state machine and the parameters go back
// to their defaults, as such engines do.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_controller.h"
#include "engine/anim/anim_pose.h"
#include "engine/core/component.h"

namespace engine {

enum class AnimatorUpdateMode : uint8_t { scaled, unscaled };

class Animator : public Cloneable<Animator, Behaviour> {
 public:
  Animator() = default;
  explicit Animator(AnimatorControllerPtr controller) : controller_(std::move(controller)) {}
  // A copy shares the controller and settings; it starts in the default state
  // with default parameters and no callbacks.
  Animator(const Animator& o);
  ~Animator() override;

  void set_controller(AnimatorControllerPtr controller);
  [[nodiscard]] const AnimatorControllerPtr& controller() const { return controller_; }

  // --- Parameters (a missing name or a wrong kind logs once and does nothing) ---
  void set_bool(std::string_view name, bool value);
  void set_int(std::string_view name, int value);
  void set_float(std::string_view name, float value);
  void set_trigger(std::string_view name);
  void reset_trigger(std::string_view name);
  [[nodiscard]] bool get_bool(std::string_view name) const;
  [[nodiscard]] int get_int(std::string_view name) const;
  [[nodiscard]] float get_float(std::string_view name) const;
  [[nodiscard]] bool has_parameter(std::string_view name) const;

  // --- Playback ---
  // Cuts to a state (from normalized_time of its clip); ends any cross-fade.
  void play(std::string_view state, float normalized_time = 0);
  // Cross-fades to a state over seconds.
  void cross_fade(std::string_view state, float seconds, float normalized_time = 0);
  [[nodiscard]] float speed() const { return speed_; }
  void set_speed(float s) { speed_ = s < 0 ? 0 : s; }
  AnimatorUpdateMode update_mode = AnimatorUpdateMode::scaled;
  bool keep_state_on_disable = false;

  // Resolves the clips' paths again (after children were added, removed or
  // moved) and restarts the default state with default parameters.
  void rebind();

  [[nodiscard]] const std::string& current_state_name() const;
  [[nodiscard]] bool is_in_state(std::string_view name) const { return current_state_name() == name; }
  [[nodiscard]] float state_time() const { return float(current_.time); }  // seconds since the state began
  // Cycles completed plus the fraction of the current one.
  [[nodiscard]] float normalized_time() const;
  [[nodiscard]] bool in_transition() const { return fade_.active; }
  [[nodiscard]] const std::string& next_state_name() const;

  // The event being dispatched, for receivers that read its argument; null otherwise.
  [[nodiscard]] const AnimEvent* current_event() const { return firing_; }
  // Called when a state's clip reaches its end (each cycle of a looping clip).
  std::function<void(Animator&, const std::string& state)> on_clip_end;

  // Advances by dt seconds and writes the pose (the animator service calls it).
  void advance(float dt);

 protected:
  void on_attached() override;
  void on_detached() override;
  void on_enable() override;
  void on_disable() override;

 private:
  struct Run {
    int state = -1;
    double time = 0;  // seconds, unwrapped
    bool fresh = true;  // an event at time 0 has not had its chance yet
  };
  struct Fade {
    bool active = false;
    float duration = 0;
    float elapsed = 0;
  };
  struct ParamValue {
    float number = 0;
    int integer = 0;
    bool boolean = false;
  };

  void reset();
  void ensure_bound();
  [[nodiscard]] const AnimClip* clip_of(int state) const;
  [[nodiscard]] float state_speed(int state) const;
  // Moves a run on by d seconds, firing its events and end; false when an event
  // changed the animator (restarted, disabled, rebound) and the frame must stop.
  bool advance_run(Run& r, float d);
  bool dispatch(const std::string& operation, const AnimEvent* event);
  [[nodiscard]] bool conditions_hold(const AnimTransition& t) const;
  [[nodiscard]] bool exit_time_reached(const AnimTransition& t, const Run& r, double prev_time) const;
  void start_transition(const AnimTransition& t);
  void enter(int state, float normalized_time, float fade_seconds);
  void write_pose();
  [[nodiscard]] int find_param(std::string_view name, AnimParamType type, const char* what) const;

  AnimatorControllerPtr controller_;
  float speed_ = 1;
  std::vector<ParamValue> values_;
  Run current_;
  Run previous_;  // the state fading out
  Fade fade_;
  AnimPose pose_;
  AnimPoseBuffer buffer_a_, buffer_b_, buffer_mix_;
  const AnimEvent* firing_ = nullptr;
  uint64_t generation_ = 0;  // bumped by anything that restarts the machine
  bool registered_ = false;
  bool writing_ = false;         // inside pose_.write: the slots must stay put
  bool rebind_pending_ = false;  // a rebind asked for while writing
  mutable std::vector<std::string> warned_;
};

}  // namespace engine
