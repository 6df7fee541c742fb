#pragma once
// Repeating haptic pulses of a chosen kind, one instance per scene.
#include "engine/core/component.h"
#include "engine/haptics/haptics.h"

namespace shell {

struct VibrationType {
  enum vibType { rigid = 0, success = 1, selection = 2, failure = 3, warning = 4 };
};

// The haptic a kind of pulse produces.
[[nodiscard]] engine::HapticKind haptic_kind_of(VibrationType::vibType type);

class MyVibrator : public engine::Behaviour {
 public:
  static inline engine::Handle<MyVibrator> instance;

  VibrationType::vibType curVibType = VibrationType::rigid;
  float gapTime = 0.08f;
  bool isVibContinued = false;

  // Starts a pulse chain; with isLoop it pulses every gapTime until stopped.
  void Vibrate(VibrationType::vibType type, bool isLoop);
  // The waiting pulse still goes out, then the chain ends.
  void StopVibration();

 protected:
  void awake() override;
  void on_destroy() override;

 private:
  engine::Routine chain();
};

}  // namespace shell
