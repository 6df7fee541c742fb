#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace app {
namespace {

bool to_number(const std::string& s, double& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, out);  // locale-independent
  return ec == std::errc() && p == e && std::isfinite(out);
}

bool to_int(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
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

std::optional<std::string> parse_line(const std::vector<std::string>& w, ScriptAction& a) {
  if (w.size() < 3 || w[0] != "at") return "expected 'at T ACTION ...'";
  if (!to_number(w[1], a.at) || a.at < 0) return "time '" + w[1] + "' is not a non-negative number";
  const Shape* shape = nullptr;
  for (const Shape& s : kShapes)
    if (w[2] == s.verb) shape = &s;
  if (!shape) return "unknown action '" + w[2] + "'";
  a.kind = shape->kind;
  const std::vector<std::string> args(w.begin() + 3, w.end());
  if (args.size() != shape->args) return std::string("expected '") + shape->usage + "'";
  if (a.kind == ActionKind::screenshot) {
    a.file = args[0];
    return std::nullopt;
  }
  std::vector<double> n(args.size());
  size_t first_number = 0;
  if (a.kind == ActionKind::down || a.kind == ActionKind::move || a.kind == ActionKind::up) {
    if (!to_int(args[0], a.finger) || a.finger < 0) return "finger '" + args[0] + "' is not a whole number >= 0";
    first_number = 1;
  }
  for (size_t i = first_number; i < args.size(); ++i)
    if (!to_number(args[i], n[i])) return "'" + args[i] + "' is not a number";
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
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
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
  std::stable_sort(out.actions.begin(), out.actions.end(),
                   [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
  return out;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {}

void ScriptPlayer::advance(double now, std::vector<PointerEvent>& pointer, std::vector<glm::vec3>& tilts,
                           std::vector<std::string>& screenshots) {
  // Expand actions that have come due into timed pointer events.
  while (next_action_ < actions_.size() && actions_[next_action_].at <= now + 1e-9) {
    const ScriptAction& a = actions_[next_action_++];
    switch (a.kind) {
      case ActionKind::tap:
        pending_.push_back({a.at, {kScriptFinger, PointerPhase::down, a.from}});
        pending_.push_back({a.at + kTapHold, {kScriptFinger, PointerPhase::up, a.from}});
        break;
      case ActionKind::down: pending_.push_back({a.at, {a.finger, PointerPhase::down, a.from}}); break;
      case ActionKind::move: pending_.push_back({a.at, {a.finger, PointerPhase::move, a.from}}); break;
      case ActionKind::up: pending_.push_back({a.at, {a.finger, PointerPhase::up, a.from}}); break;
      case ActionKind::drag: {
        pending_.push_back({a.at, {kScriptFinger, PointerPhase::down, a.from}});
        const int steps = std::max(1, int(std::ceil(a.duration / kDragStep)));
        for (int i = 1; i <= steps; ++i) {
          const float f = float(i) / float(steps);
          pending_.push_back({a.at + a.duration * f, {kScriptFinger, PointerPhase::move, a.from + (a.to - a.from) * f}});
        }
        pending_.push_back({a.at + a.duration + kDragStep, {kScriptFinger, PointerPhase::up, a.to}});
        break;
      }
      case ActionKind::tilt: tilts.push_back(a.tilt); break;
      case ActionKind::screenshot: screenshots.push_back(a.file); break;
    }
  }
  std::stable_sort(pending_.begin(), pending_.end(), [](const Timed& x, const Timed& y) { return x.at < y.at; });
  size_t due = 0;
  while (due < pending_.size() && pending_[due].at <= now + 1e-9) pointer.push_back(pending_[due++].event);
  pending_.erase(pending_.begin(), pending_.begin() + long(due));
  now_ = now;
}

bool ScriptPlayer::finished() const { return next_action_ >= actions_.size() && pending_.empty(); }

double ScriptPlayer::end_time() const {
  double end = 0;
  for (auto& a : actions_) end = std::max(end, a.at + a.duration + kTapHold + kDragStep);
  return end;
}

}  // namespace app
