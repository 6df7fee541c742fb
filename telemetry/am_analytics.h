#pragma once
// The analytics event facade: the game's own events go through it to the
// app-metrics SDK, each flushed at once. Callers test `inst` for presence and
// skip their report when it is absent. The report forms are virtual so tests
// can put a double in the facade's place.
//
// The game's events: "Tovanel Game" with the scene being opened as the
// parameter key, "RewardedEvents" with "OnGameSelection" + scene,
// "OnGameSelectionBubble" or "OnItemSelection", and "LowMemoryCallback"
// without parameters.
#include <string_view>

#include "engine/core/component.h"

namespace telemetry {

class AMAnalytics : public engine::Behaviour {
 public:
  // The live facade, or null. A later facade destroys its own object.
  static inline engine::Handle<AMAnalytics> inst;

  // An event named `message`, without parameters.
  virtual void ReportEvent(std::string_view message);
  // An event named `eventName` with one parameter whose key is `message`; its
  // value is the name of the scene the report is made from.
  virtual void ReportEvent(std::string_view eventName, std::string_view message);

 protected:
  void awake() override;
  void on_destroy() override;
};

// Starts the game-analytics SDK when its object is created; the game sends it
// no events of its own.
class Analytics : public engine::Behaviour {
 protected:
  void awake() override;
};

}  // namespace telemetry
