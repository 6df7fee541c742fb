#pragma once
// The ice-cream game's plain data and its level events: the flavours, a
// layer's flavour record, a level plan as its data file holds it, the two
// level events every part of the machine listens to, and the game's tuning.
#include <functional>
#include <string>
#include <vector>

namespace toys {

enum class CreamType : int { NONE = 0, CHOCOLATE = 1, VANILLA = 2 };

struct CreamInfo {
  int Layer = 0;
  toys::CreamType CreamType = toys::CreamType::NONE;
};

// One level's flavour plan, read from "LevelDatas/Level" + n.
struct LevelData {
  int LevelIndex = 0;
  std::vector<CreamInfo> CreamInfos;
};

// Reads a level plan from JSON text; false (and `out` untouched) when it is not one.
[[nodiscard]] bool parse_level_data(const std::string& text, LevelData& out);

enum class LevelEventType : int { ON_STARTED = 0, ON_FINISHED = 1 };

// One event's subscribers, called in the order they subscribed. A subscriber
// may subscribe or unsubscribe while the event runs: the run goes over the
// list as it stood when it began.
class LevelEvent {
 public:
  using Action = std::function<void()>;
  explicit LevelEvent(toys::LevelEventType type) : LevelEventType(type) {}

  toys::LevelEventType LevelEventType;

  // The token unsubscribes.
  int Subscribe(Action action);
  void Unsubscribe(int token);
  void Invoke() const;
  [[nodiscard]] size_t subscriber_count() const { return _levelAction.size(); }
  void clear() { _levelAction.clear(); }

 private:
  std::vector<std::pair<int, Action>> _levelAction;
  int next_token_ = 1;
};

// The class-wide pair of events: ON_STARTED, then ON_FINISHED.
class LevelEvents {
 public:
  static int SubscribeEvent(LevelEventType type, LevelEvent::Action action);
  static void UnsubscribeEvent(LevelEventType type, int token);
  static void InvokeEvent(LevelEventType type);
  [[nodiscard]] static size_t subscriber_count(LevelEventType type);
  // Drops every subscriber: each visit of the scene starts with none of the last one's.
  static void Clear();

 private:
  [[nodiscard]] static LevelEvent* find(LevelEventType type);
  static std::vector<LevelEvent> _levelEvents;
};

struct IceCreamGameConfig {
  static inline float SMOOTHNESS = 0.15f;    // seconds between two cream pieces
  static inline float MACHINE_SPEED = 2.0f;  // world units per second along a layer
};

// Layers 0 to 10 make one ice cream; the completion of the last finishes the level.
inline constexpr int kIceCreamLayers = 11;
// The pieces a run drops before the cone leaves and the scene starts again.
inline constexpr int kRunPieces = 292;

}  // namespace toys
