/*
 * Runs a controller's state machine on one object: advance moves the clip times, fires the events
 * passed, starts at most one transition and writes the pose. current_ is the state being played or
 * faded to, previous_ the one being faded from. Event receivers can restart, rebind, disable or
 * remove the animator in mid-frame, so play, cross_fade and reset raise generation_, and a
 * dispatch that sees it changed ends the frame early. The pose is bound on the first advance after
 * it was cleared.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animators.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// A frame longer than this many cycles of a short clip fires the events of the last ones only.
constexpr double max_cycles_per_frame = 64;
// Frame times are floats: a clip of 0.3 s is reached after three frames of 0.1 s.
constexpr double time_epsilon = 1e-5;
}  // namespace

// A copy takes the settings and the controller, but not the parameter values, play position or
// binding; it starts afresh in the default state.
Animator::Animator(const Animator& o)
    : Cloneable(o), update_mode(o.update_mode), keep_state_on_disable(o.keep_state_on_disable),
      controller_(o.controller_), speed_(o.speed_) {
  reset();
}

Animator::~Animator() {
  if (registered_ && attached())
    if (auto* s = engine().find_service<Animators>()) s->remove(this);
}

void Animator::on_attached() {
  // Templates are not registered. registered_ stays false, so on_detached and the destructor don't
  // try to remove them from the service.
  if (object().is_template()) return;
  engine().service<Animators>().add(this);
  registered_ = true;
  if (values_.empty()) reset();
}

void Animator::on_detached() {
  if (registered_)
    if (auto* s = engine().find_service<Animators>()) s->remove(this);
  registered_ = false;
}

void Animator::on_enable() {
  // values_ is indexed like params(), so the sizes must match. The controller is shared and may
  // have gained parameters in the meantime.
  if (controller_ && values_.size() != controller_->params().size()) reset();
}

void Animator::on_disable() {
  if (!keep_state_on_disable) reset();
}

void Animator::set_controller(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  rebind();
}

void Animator::rebind() {
  // pose_.write may be walking the slots right now, so clearing them is left to write_pose. The
  // playback state is reset at once either way.
  if (writing_)
    rebind_pending_ = true;
  else
    pose_.clear();
  reset();
}

void Animator::reset() {
  values_.clear();
  // Only a boolean takes its default flag. A name added first as a true boolean and then again as
  // a trigger still starts unset.
  if (controller_)
    for (const AnimParam& p : controller_->params())
      values_.push_back({p.default_number, p.default_integer, p.type == AnimParamType::boolean && p.default_boolean});
  const bool has_states = controller_ && !controller_->states().empty();
  current_ = {has_states ? controller_->default_state() : -1, 0, true};
  previous_ = {};
  fade_ = {};
  ++generation_;
}

void Animator::ensure_bound() {
  // Needs a controller, which advance checks first. As binding waits until here, children made
  // after set_controller but before the next advance are still found.
  if (!pose_.bound() && attached()) pose_.bind(transform(), *controller_);
  if (values_.size() != controller_->params().size()) reset();
}

const AnimClip* Animator::clip_of(int state) const {
  if (!controller_ || state < 0 || size_t(state) >= controller_->states().size()) return nullptr;
  return controller_->states()[size_t(state)].clip.get();
}

float Animator::state_speed(int state) const {
  if (!controller_ || state < 0 || size_t(state) >= controller_->states().size()) return 0;
  const AnimState& s = controller_->states()[size_t(state)];
  float k = s.speed;
  if (!s.speed_parameter.empty()) {
    const int i = controller_->param_index(s.speed_parameter);
    if (i >= 0 && size_t(i) < values_.size()) k *= values_[size_t(i)].number;
  }
  // Time only runs forwards: a negative product becomes 0, which holds the state. A speed of 2
  // with a parameter of 0.5 gives 1.
  return std::max(0.0f, k);
}

// ---------------------------------------------------------------- parameters

int Animator::find_param(std::string_view name, AnimParamType type, const char* what) const {
  const int i = controller_ ? controller_->param_index(name) : -1;
  if (i >= 0 && controller_->params()[size_t(i)].type == type && size_t(i) < values_.size()) return i;
  // The key joins the calling method and the name, so a wrong call made every frame logs once,
  // while another method with the same name still gets its own warning.
  const std::string key = std::string(what) + ":" + std::string(name);
  if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
    warned_.push_back(key);
    Log::warning("anim", std::string(what) + ": no " + (i < 0 ? "parameter" : "parameter of that kind") + " '" +
                             std::string(name) + "'" + (attached() ? " on " + object().name() : std::string()));
  }
  return -1;
}

void Animator::set_bool(std::string_view name, bool value) {
  if (int i = find_param(name, AnimParamType::boolean, "set_bool"); i >= 0) values_[size_t(i)].boolean = value;
}
void Animator::set_int(std::string_view name, int value) {
  if (int i = find_param(name, AnimParamType::integer, "set_int"); i >= 0) values_[size_t(i)].integer = value;
}
void Animator::set_float(std::string_view name, float value) {
  if (int i = find_param(name, AnimParamType::number, "set_float"); i >= 0) values_[size_t(i)].number = value;
}
void Animator::set_trigger(std::string_view name) {
  if (int i = find_param(name, AnimParamType::trigger, "set_trigger"); i >= 0) values_[size_t(i)].boolean = true;
}
void Animator::reset_trigger(std::string_view name) {
  if (int i = find_param(name, AnimParamType::trigger, "reset_trigger"); i >= 0) values_[size_t(i)].boolean = false;
}
// The getters don't check the parameter's kind and don't warn; an unknown name gives false or 0.
// This one therefore reads triggers as well.
bool Animator::get_bool(std::string_view name) const {
  const int i = controller_ ? controller_->param_index(name) : -1;
  return i >= 0 && size_t(i) < values_.size() && values_[size_t(i)].boolean;
}
int Animator::get_int(std::string_view name) const {
  const int i = controller_ ? controller_->param_index(name) : -1;
  return i >= 0 && size_t(i) < values_.size() ? values_[size_t(i)].integer : 0;
}
float Animator::get_float(std::string_view name) const {
  const int i = controller_ ? controller_->param_index(name) : -1;
  return i >= 0 && size_t(i) < values_.size() ? values_[size_t(i)].number : 0.0f;
}
bool Animator::has_parameter(std::string_view name) const {
  return controller_ && controller_->param_index(name) >= 0;
}

// ---------------------------------------------------------------- playback

const std::string& Animator::current_state_name() const {
  static const std::string none;
  if (!controller_ || current_.state < 0) return none;
  return controller_->states()[size_t(current_.state)].name;
}

const std::string& Animator::next_state_name() const {
  static const std::string none;
  // enter makes the destination current as soon as a fade starts, so during a fade the next state
  // is the current one.
  return fade_.active ? current_state_name() : none;
}

float Animator::normalized_time() const {
  const AnimClip* c = clip_of(current_.state);
  const float len = c ? c->length() : 0.0f;
  // Not wrapped: 2.5 is halfway through the third cycle of a looping clip. Without a length it is
  // 0 until time has passed, then 1.
  return len > 0 ? float(current_.time / len) : (current_.time > 0 ? 1.0f : 0.0f);
}

void Animator::enter(int state, float normalized, float fade_seconds) {
  const AnimClip* c = clip_of(state);
  const double start = c ? double(normalized) * c->length() : 0.0;
  // A fade begun during another one drops the older source and starts from the state that was
  // being faded in. A duration of 0, or no current state, cuts.
  if (fade_seconds > 0 && current_.state >= 0) {
    previous_ = current_;
    fade_ = {true, fade_seconds, 0};
  } else {
    previous_ = {};
    fade_ = {};
  }
  current_ = {state, start, true};
}

void Animator::play(std::string_view state, float normalized_time) {
  const int i = controller_ ? controller_->state_index(state) : -1;
  if (i < 0) {
    Log::warning("anim", "play: no state '" + std::string(state) + "'" + (attached() ? " on " + object().name() : ""));
    return;
  }
  // Must come before enter, because reset goes back to the default state and would undo the jump.
  if (values_.size() != controller_->params().size()) reset();
  enter(i, normalized_time, 0);
  ++generation_;
}

void Animator::cross_fade(std::string_view state, float seconds, float normalized_time) {
  const int i = controller_ ? controller_->state_index(state) : -1;
  if (i < 0) {
    Log::warning("anim", "cross_fade: no state '" + std::string(state) + "'");
    return;
  }
  if (values_.size() != controller_->params().size()) reset();
  enter(i, normalized_time, seconds);
  ++generation_;
}

// ---------------------------------------------------------------- the frame

bool Animator::dispatch(const std::string& operation, const AnimEvent* event) {
  if (operation.empty()) return true;
  const Handle<Animator> self(this);
  const uint64_t gen = generation_;
  std::vector<Handle<Behaviour>> receivers;
  // Handles rather than pointers, since one call may remove a behaviour further down the list; it
  // is then skipped.
  for (Behaviour* b : object().get_components<Behaviour>()) receivers.emplace_back(b);
  bool received = false;
  // If a receiver causes another dispatch, the outer event has to be back in place when that one
  // ends.
  const AnimEvent* outer = firing_;
  firing_ = event;
  for (const Handle<Behaviour>& h : receivers) {
    Behaviour* b = h.get();
    if (!b || !b->has_operation(operation)) continue;
    received = true;
    b->call(operation);
    // Tested first, and without restoring firing_, because no member may be touched once the
    // animator is gone.
    if (!self) return false;  // the call removed the animator for good
    // Disabling with keep_state_on_disable leaves generation_ as it was, so the active check is
    // needed too.
    if (generation_ != gen || !is_active_and_enabled()) {
      firing_ = outer;
      return false;
    }
  }
  firing_ = outer;
  if (!received) {
    const std::string key = "event:" + operation;
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
      warned_.push_back(key);
      Log::warning("anim", "animation event '" + operation + "' has no receiver on " + object().name());
    }
  }
  return true;
}

bool Animator::advance_run(Run& r, float d) {
  const AnimClip* clip = clip_of(r.state);
  const double prev = r.time;
  const bool fresh = r.fresh;
  if (d <= 0) return true;  // a held state (speed 0) fires nothing
  r.time += d;
  // Cleared only once time moves, so events at the start time wait through a hold and still fire
  // on the first real step.
  r.fresh = false;
  if (!clip) return true;
  const double cur = r.time + time_epsilon;
  const double after = prev + time_epsilon;  // windows (after, cur] tile the timeline
  // A copy, because the end callback may replace the controller that owns the name.
  const std::string state = controller_->states()[size_t(r.state)].name;
  const Handle<Animator> self(this);
  const uint64_t gen = generation_;
  // A fresh run includes its start time, so an event at 0 fires. Later steps exclude it, as the
  // step before has already covered that point.
  auto passed = [&](double g) { return (fresh ? g >= prev : g > after) && g <= cur; };
  auto clip_end = [&]() {
    if (on_clip_end) {
      on_clip_end(*this, state);
      // The callback may have replaced the controller and its clips, so clip is not read again
      // until this check has passed.
      if (!self || generation_ != gen || !is_active_and_enabled()) return false;
    }
    return dispatch(clip->end_operation, nullptr);
  };
  const double len = clip->length();
  if (len <= 0) {
    // A clip without length fires its events and its end once, on the first step.
    if (!fresh) return true;
    for (const AnimEvent& e : clip->events())
      if (!dispatch(e.operation, &e)) return false;
    return clip_end();
  }
  if (!clip->loop) {
    for (const AnimEvent& e : clip->events())
      if (passed(e.time) && !dispatch(e.operation, &e)) return false;
    // Just one step can cross the end; afterwards the time keeps growing past the length.
    if (after < len && cur >= len) return clip_end();
    return true;
  }
  double k0 = std::floor(after / len);
  const double k1 = std::floor(cur / len);
  // A step of 1 s on a clip of 0.01 s has k1 = 100, so k0 is raised from 0 to 36.
  k0 = std::max(k0, k1 - max_cycles_per_frame);
  // Going cycle by cycle keeps events and ends in time order. With a length of 0.5, a step from
  // 0.4 to 0.6 fires an event at 0.45, then the end at 0.5, then an event at 0.05 of the next
  // cycle.
  for (double k = k0; k <= k1; k += 1) {
    for (const AnimEvent& e : clip->events())
      if (passed(k * len + e.time) && !dispatch(e.operation, &e)) return false;
    const double end = (k + 1) * len;
    if (end > after && end <= cur && !clip_end()) return false;
  }
  return true;
}

bool Animator::conditions_hold(const AnimTransition& t) const {
  for (const AnimCondition& c : t.conditions) {
    const int i = controller_->param_index(c.parameter);
    // A condition on an unknown parameter blocks the transition, while an empty list holds.
    if (i < 0 || size_t(i) >= values_.size()) return false;
    const ParamValue& v = values_[size_t(i)];
    // Stays false when the mode doesn't fit the parameter's kind, such as greater on a boolean.
    bool ok = false;
    switch (controller_->params()[size_t(i)].type) {
      case AnimParamType::boolean:
      case AnimParamType::trigger:
        ok = c.mode == AnimCondition::Mode::if_true ? v.boolean : c.mode == AnimCondition::Mode::if_not && !v.boolean;
        break;
      case AnimParamType::integer:
        switch (c.mode) {
          case AnimCondition::Mode::greater: ok = float(v.integer) > c.threshold; break;
          case AnimCondition::Mode::less: ok = float(v.integer) < c.threshold; break;
          // The threshold is a float, so it is rounded to the nearest whole number before integers
          // are compared.
          case AnimCondition::Mode::equals: ok = v.integer == int(std::lround(c.threshold)); break;
          case AnimCondition::Mode::not_equal: ok = v.integer != int(std::lround(c.threshold)); break;
          default: break;
        }
        break;
      case AnimParamType::number:
        switch (c.mode) {
          case AnimCondition::Mode::greater: ok = v.number > c.threshold; break;
          case AnimCondition::Mode::less: ok = v.number < c.threshold; break;
          case AnimCondition::Mode::equals: ok = v.number == c.threshold; break;
          case AnimCondition::Mode::not_equal: ok = v.number != c.threshold; break;
          default: break;
        }
        break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::exit_time_reached(const AnimTransition& t, const Run& r, double prev_time) const {
  const AnimClip* clip = clip_of(r.state);
  const double len = clip ? clip->length() : 0.0;
  // A state without a clip or length reaches its exit time as soon as any time has passed.
  if (len <= 0) return r.time > 0;
  const double n_prev = (prev_time + time_epsilon) / len, n_cur = (r.time + time_epsilon) / len, exit = t.exit_time;
  if (clip->loop && exit < 1) {
    // With exit 0.25 and n_prev 1.1, k is 1 and the point is 1.25; from n_prev 1.3, k is 2 and the
    // point is 2.25.
    const double k = std::max(0.0, std::floor(n_prev - exit) + 1);  // first cycle point after n_prev
    return k + exit <= n_cur;
  }
  if (n_prev < exit && n_cur >= exit) return true;
  return !clip->loop && n_cur >= exit;
}

void Animator::start_transition(const AnimTransition& t) {
  // Using up the triggers makes one set_trigger start one transition. A trigger that no started
  // transition names stays set until then or until it is reset.
  for (const AnimCondition& c : t.conditions) {
    const int i = controller_->param_index(c.parameter);
    if (i >= 0 && controller_->params()[size_t(i)].type == AnimParamType::trigger) values_[size_t(i)].boolean = false;
  }
  enter(t.to, t.offset, t.duration);
}

void Animator::advance(float dt) {
  if (!controller_ || controller_->states().empty() || !attached()) return;
  ensure_bound();
  if (current_.state < 0) return;
  // Taken before the run moves, because exit_time_reached needs both ends of this step.
  const double prev_time = current_.time;
  // On false a receiver has changed the playback or the animator itself may be gone, so nothing
  // more is touched.
  if (!advance_run(current_, dt * speed_ * state_speed(current_.state))) return;
  if (fade_.active) {
    if (!advance_run(previous_, dt * speed_ * state_speed(previous_.state))) return;
    // Fade time follows the animator's speed but not the speed of either state. The state being
    // left keeps running and firing its events until the fade ends.
    fade_.elapsed += dt * speed_;
    if (fade_.elapsed + float(time_epsilon) >= fade_.duration) {
      fade_ = {};
      previous_ = {};
    }
  } else {
    const AnimTransition* chosen = nullptr;
    for (int pass = 0; pass < 2 && !chosen; ++pass)
      for (const AnimTransition& t : controller_->transitions()) {
        // current_.state is 0 or more here, so transitions marked -2 match in neither pass.
        if (pass == 0 ? t.from != -1 : t.from != current_.state) continue;
        // Without this, a condition that stays true would restart the state again and again.
        if (t.from == -1 && t.to == current_.state && !t.can_transition_to_self) continue;
        if (!t.has_exit_time && t.conditions.empty()) continue;
        if (t.has_exit_time && !exit_time_reached(t, current_, prev_time)) continue;
        if (!conditions_hold(t)) continue;
        chosen = &t;
        break;
      }
    if (chosen) start_transition(*chosen);
  }
  write_pose();
}

void Animator::write_pose() {
  if (!pose_.bound()) return;
  const size_t n = pose_.slot_count();
  // Cleared each time, since sample only adds mask bits.
  buffer_b_.assign(n, {});
  auto local_time = [](const Run& r, const AnimClip& c) {
    const double len = c.length();
    if (len <= 0) return 0.0f;
    // At 1.3 s a looping clip of 0.5 s is sampled at 0.3 s; one that doesn't loop holds its last
    // pose.
    return float(c.loop ? std::fmod(r.time, len) : std::min(r.time, len));
  };
  if (const AnimClip* c = clip_of(current_.state)) pose_.sample(current_.state, *c, local_time(current_, *c), buffer_b_);
  const AnimPoseBuffer* out = &buffer_b_;
  if (fade_.active) {
    buffer_a_.assign(n, {});
    if (const AnimClip* c = clip_of(previous_.state))
      pose_.sample(previous_.state, *c, local_time(previous_, *c), buffer_a_);
    // 0.05 s into a fade of 0.2 s gives a weight of 0.25. The duration can't be 0 here, because
    // enter starts a fade only for a positive one.
    AnimPose::blend(buffer_a_, buffer_b_, std::clamp(fade_.elapsed / fade_.duration, 0.0f, 1.0f), buffer_mix_);
    out = &buffer_mix_;
  }
  const Handle<Animator> self(this);
  writing_ = true;
  pose_.write(*out);
  // Writing can switch objects off or run property setters, so the animator is checked before its
  // members are used again.
  if (!self) return;
  writing_ = false;
  if (rebind_pending_) {
    rebind_pending_ = false;
    pose_.clear();
  }
}

}  // namespace engine
