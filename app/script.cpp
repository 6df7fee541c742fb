/*
 * Turns script text into a time-sorted list of checked actions, then plays the list back as
 * pointer events, tilts and screenshot names. Parsing stops at the first bad line and returns its
 * number and reason with no actions. Playback relies on the sorted order: advance walks the list
 * with one index, starts what has come due, and keeps the next step of each unfinished action in a
 * heap. Started actions are not revisited, so time has to move forward from call to call.
 */
#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/log.h"

namespace app {
namespace {

// The whole word must be a finite number: 1.5x stops before the end and fails, while inf and nan
// parse but are turned down by isfinite.
bool to_number(const std::string& s, double& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, out);  // locale-independent
  return ec == std::errc() && p == e && std::isfinite(out);
}

bool within(double v, double bound) { return v >= -bound && v <= bound; }

bool to_int(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Streams print six significant digits by default, so the 1e6 limit reads 1e+06 in a message and
// 1e5 reads 100000.
std::string number_text(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

struct Shape {
  const char* verb;
  ActionKind kind;
  size_t args;
  const char* usage;
};
constexpr Shape kShapes[] = {
    {"tap", ActionKind::tap, 2, "tap X Y"},
    {"down", ActionKind::down, 3, "down F X Y"},
    {"move", ActionKind::move, 3, "move F X Y"},
    {"up", ActionKind::up, 3, "up F X Y"},
    {"drag", ActionKind::drag, 5, "drag X1 Y1 X2 Y2 D"},
    {"tilt", ActionKind::tilt, 3, "tilt AX AY AZ"},
    {"screenshot", ActionKind::screenshot, 1, "screenshot FILE"},
};

// Returns nothing on success, otherwise the reason for refusal. On refusal the action may be half
// filled, and parse_script drops it.
std::optional<std::string> parse_line(const std::vector<std::string>& w, ScriptAction& a) {
  if (w.size() < 3 || w[0] != "at") return "expected 'at T ACTION ...'";
  if (!to_number(w[1], a.at) || a.at < 0)
    return "time " + engine::quote_outside(w[1]) + " is not a non-negative number";
  if (a.at > max_script_seconds)
    return "time " + engine::quote_outside(w[1]) + " is past " + number_text(max_script_seconds) + " s";
  const Shape* shape = nullptr;
  for (const Shape& s : kShapes)
    if (w[2] == s.verb) shape = &s;
  if (!shape) return "unknown action " + engine::quote_outside(w[2]);
  a.kind = shape->kind;
  const std::vector<std::string> args(w.begin() + 3, w.end());
  // This exact count is what keeps the fixed indices into args and n below in range.
  if (args.size() != shape->args) return std::string("expected '") + shape->usage + "'";
  if (a.kind == ActionKind::screenshot) {
    a.file = args[0];
    return std::nullopt;
  }
  std::vector<double> n(args.size());
  size_t first_number = 0;
  // The finger must be a whole number, so it is read as an int and 1.5 is refused. The loop below
  // then starts at index 1 and n[0] stays 0.
  if (a.kind == ActionKind::down || a.kind == ActionKind::move || a.kind == ActionKind::up) {
    if (!to_int(args[0], a.finger) || a.finger < 0)
      return "finger " + engine::quote_outside(args[0]) + " is not a whole number >= 0";
    first_number = 1;
  }
  const double bound = a.kind == ActionKind::tilt ? max_script_tilt : max_script_coordinate;
  for (size_t i = first_number; i < args.size(); ++i) {
    if (!to_number(args[i], n[i])) return engine::quote_outside(args[i]) + " is not a number";
    // The fifth drag number is a time rather than a position, so the coordinate bound does not
    // apply; the drag case below checks its range.
    const bool is_duration = a.kind == ActionKind::drag && i == 4;
    if (!is_duration && !within(n[i], bound))
      return engine::quote_outside(args[i]) + " is beyond " + number_text(bound) + " either way";
  }
  switch (a.kind) {
    case ActionKind::tap: a.from = a.to = {float(n[0]), float(n[1])}; break;
    case ActionKind::down:
    case ActionKind::move:
    case ActionKind::up: a.from = a.to = {float(n[1]), float(n[2])}; break;
    case ActionKind::drag:
      a.from = {float(n[0]), float(n[1])};
      a.to = {float(n[2]), float(n[3])};
      a.duration = n[4];
      if (a.duration <= 0) return "drag duration must be above 0";
      if (a.duration > max_script_seconds)
        return "drag duration " + engine::quote_outside(args[4]) + " is over " + number_text(max_script_seconds) + " s";
      break;
    case ActionKind::tilt: a.tilt = {float(n[0]), float(n[1]), float(n[2])}; break;
    case ActionKind::screenshot: break;
  }
  return std::nullopt;
}

}  // namespace

ParsedScript parse_script(const std::string& text) {
  ParsedScript out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Files with CRLF line ends leave a carriage return behind getline.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    // Words split on white space, so a screenshot name cannot contain a space: the extra word
    // fails the argument count.
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty() || w[0][0] == '#') continue;
    ScriptAction a;
    a.line = number;
    if (auto err = parse_line(w, a)) {
      out.actions.clear();
      out.error = ScriptError{number, *err};
      return out;
    }
    out.actions.push_back(std::move(a));
  }
  // advance stops at the first action that is not yet due, so the list must be in time order. The
  // stable sort keeps lines with equal times as written.
  std::stable_sort(out.actions.begin(), out.actions.end(),
                   [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
  return out;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {}

// The standard heap functions keep the largest element in front; ordering by "later" puts the
// earliest cursor there instead.
bool ScriptPlayer::later(const Cursor& x, const Cursor& y) {
  if (x.at != y.at) return x.at > y.at;
  if (x.action != y.action) return x.action > y.action;
  return x.step > y.step;
}

namespace {
// A drag sends its moves at kDragStep, the last one on the end point.
int64_t drag_steps(const ScriptAction& a) { return std::max<int64_t>(1, int64_t(std::ceil(a.duration / kDragStep))); }
}  // namespace

// Gives the time of one step of an action. Returning nothing past the last step is what ends the
// chain of events in advance.
std::optional<ScriptPlayer::Cursor> ScriptPlayer::cursor(size_t action, int64_t step) const {
  const ScriptAction& a = actions_[action];
  switch (a.kind) {
    case ActionKind::tap:
      if (step > 1) return std::nullopt;
      return Cursor{step == 0 ? a.at : a.at + kTapHold, action, step};
    case ActionKind::down:
    case ActionKind::move:
    case ActionKind::up:
      if (step > 0) return std::nullopt;
      return Cursor{a.at, action, step};
    case ActionKind::drag: {
      // Step 0 presses, 1..steps move, steps + 1 releases.
      const int64_t steps = drag_steps(a);
      if (step == 0) return Cursor{a.at, action, step};
      // A drag of 0.04 s at time 2 has ceil(2.4) = 3 moves, at about 2.013, 2.027 and 2.04; the
      // release follows one kDragStep later, at about 2.057.
      if (step <= steps) return Cursor{a.at + a.duration * double(float(step) / float(steps)), action, step};
      if (step == steps + 1) return Cursor{a.at + a.duration + kDragStep, action, step};
      return std::nullopt;
    }
    case ActionKind::tilt:
    case ActionKind::screenshot: return std::nullopt;
  }
  return std::nullopt;
}

// Reads step numbers the way cursor hands them out, so the two must change together. On the last
// move of a drag f is 1, which lands on the end point.
PointerEvent ScriptPlayer::event_of(const Cursor& c) const {
  const ScriptAction& a = actions_[c.action];
  switch (a.kind) {
    case ActionKind::tap: return {kScriptFinger, c.step == 0 ? PointerPhase::down : PointerPhase::up, a.from};
    case ActionKind::down: return {a.finger, PointerPhase::down, a.from};
    case ActionKind::move: return {a.finger, PointerPhase::move, a.from};
    case ActionKind::up: return {a.finger, PointerPhase::up, a.from};
    case ActionKind::drag: {
      const int64_t steps = drag_steps(a);
      if (c.step == 0) return {kScriptFinger, PointerPhase::down, a.from};
      if (c.step > steps) return {kScriptFinger, PointerPhase::up, a.to};
      const float f = float(c.step) / float(steps);
      return {kScriptFinger, PointerPhase::move, a.from + (a.to - a.from) * f};
    }
    case ActionKind::tilt:
    case ActionKind::screenshot: break;
  }
  return {};
}

void ScriptPlayer::advance(double now, std::vector<PointerEvent>& pointer, std::vector<glm::vec3>& tilts,
                           std::vector<std::string>& screenshots) {
  auto push = [this](std::optional<Cursor> c) {
    if (!c) return;
    pending_.push_back(*c);
    std::push_heap(pending_.begin(), pending_.end(), later);
  };
  // Actions that have come due start their events.
  while (next_action_ < actions_.size() && actions_[next_action_].at <= now + 1e-9) {
    const size_t i = next_action_++;
    const ScriptAction& a = actions_[i];
    if (a.kind == ActionKind::tilt) tilts.push_back(a.tilt);
    else if (a.kind == ActionKind::screenshot) screenshots.push_back(a.file);
    else push(cursor(i, 0));
  }
  // The successor of an event is queued before the next test, so one call that covers a long span
  // emits the steps in time order. With a tap at 1.0, a call going from 0.9 to 1.2 yields both its
  // press at 1.0 and its release at 1.05.
  while (!pending_.empty() && pending_.front().at <= now + 1e-9) {
    std::pop_heap(pending_.begin(), pending_.end(), later);
    const Cursor c = pending_.back();
    pending_.pop_back();
    pointer.push_back(event_of(c));
    push(cursor(c.action, c.step + 1));
  }
  now_ = now;
}

// The last action may have started while its release or moves are still queued, so both conditions
// are needed.
bool ScriptPlayer::finished() const { return next_action_ >= actions_.size() && pending_.empty(); }

// An upper bound that adds both margins whatever the kind: a tap at 1.0 releases at 1.05 and gives
// about 1.067. An empty script gives 0.
double ScriptPlayer::end_time() const {
  double end = 0;
  for (auto& a : actions_) end = std::max(end, a.at + a.duration + kTapHold + kDragStep);
  return end;
}

}  // namespace app
