#pragma once
// Timed input scripts, one action a line:
//   at T tap X Y | at T down F X Y | at T move F X Y | at T up F X Y
//   at T drag X1 Y1 X2 Y2 D | at T tilt AX AY AZ | at T screenshot FILE
// T in seconds of game time, coordinates in the 1080x1920 reference space, F a
// finger id. Blank lines and lines starting with '#' are skipped.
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
  struct Timed {
    double at;
    PointerEvent event;
  };
  std::vector<ScriptAction> actions_;
  std::vector<Timed> pending_;  // expanded taps and drags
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
