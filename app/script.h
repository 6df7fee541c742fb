#pragma once
// Timed input scripts, one action a line:
//   at T tap X Y | at T down F X Y | at T move F X Y | at T up F X Y
//   at T drag X1 Y1 X2 Y2 D | at T tilt AX AY AZ | at T screenshot FILE
// T in seconds of game time, coordinates in the 1080x1920 reference space, F a
// finger id. Blank lines and lines starting with '#' are skipped. Times and
// durations go up to max_script_seconds, coordinates up to max_script_coordinate
// either side of the screen, tilts up to max_script_tilt.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/pointer_event.h"

namespace app {

enum class ActionKind { tap, down, move, up, drag, tilt, screenshot };

struct ScriptAction {
  double at = 0;
  ActionKind kind = ActionKind::tap;
  int finger = 0;
  glm::vec2 from{0.0f}, to{0.0f};
  double duration = 0;
  glm::vec3 tilt{0.0f};
  std::string file;
  int line = 0;
};

struct ScriptError {
  int line = 0;
  std::string reason;
  [[nodiscard]] std::string message() const { return "script line " + std::to_string(line) + ": " + reason; }
};

struct ParsedScript {
  std::vector<ScriptAction> actions;  // sorted by time, stable for equal times
  std::optional<ScriptError> error;
};

// Bounds of a script's numbers: anything beyond is a mistake (or an attack) and
// is refused with its line rather than played for days or off in the floats.
inline constexpr double max_script_seconds = 1e6;  // about eleven days
inline constexpr double max_script_coordinate = 1e5;
inline constexpr double max_script_tilt = 1e3;
// A script file larger than this is refused unread.
inline constexpr size_t max_script_bytes = 4 * 1024 * 1024;

ParsedScript parse_script(const std::string& text);

// Turns actions into pointer events as game time passes.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptAction> actions);
  // Events due in (previous time, now]; screenshots and tilts are returned separately.
  void advance(double now, std::vector<PointerEvent>& pointer, std::vector<glm::vec3>& tilts,
               std::vector<std::string>& screenshots);
  [[nodiscard]] bool finished() const;
  [[nodiscard]] double end_time() const;

 private:
  // The next event of one action; drags yield theirs one at a time, so a long
  // drag costs nothing until its moves fall due.
  struct Cursor {
    double at;
    size_t action;  // equal times keep the script's order, then the action's own
    int64_t step;
  };
  [[nodiscard]] static bool later(const Cursor& x, const Cursor& y);
  [[nodiscard]] PointerEvent event_of(const Cursor& c) const;
  // The cursor for the action's given step, or nothing once it has no more.
  [[nodiscard]] std::optional<Cursor> cursor(size_t action, int64_t step) const;
  std::vector<ScriptAction> actions_;
  std::vector<Cursor> pending_;  // a min-heap by (at, action, step)
  size_t next_action_ = 0;
  double now_ = -1;
};

// The finger id the script uses for taps and drags.
inline constexpr int kScriptFinger = 0;
// A tap holds the finger down this long, so the press and the release fall in different frames.
inline constexpr double kTapHold = 0.05;
// Drags send a move at this interval.
inline constexpr double kDragStep = 1.0 / 60.0;

}  // namespace app
