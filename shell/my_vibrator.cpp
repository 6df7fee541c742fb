/*
 * Plays delayed haptic pulses, singly or in a loop. Vibrate() stores the kind and loop flag and
 * starts chain(), which waits, pulses and restarts itself while isVibContinued is set.
 */
#include "shell/my_vibrator.h"

#include "engine/core/engine.h"
#include "shell/switches.h"

namespace shell {

engine::HapticKind haptic_kind_of(VibrationType::vibType type) {
  switch (type) {
    case VibrationType::rigid:
      return engine::HapticKind::heavy_impact;
    case VibrationType::success:
      return engine::HapticKind::success;
    case VibrationType::selection:
      return engine::HapticKind::selection;
    case VibrationType::failure:
      return engine::HapticKind::failure;
    case VibrationType::warning:
      return engine::HapticKind::warning;
  }
  // Reached by a value outside the named kinds, such as a cast integer.
  return engine::HapticKind::heavy_impact;
}

void MyVibrator::awake() {
  // The first instance wins; a duplicate destroys its own object.
  if (instance && instance != this) {
    engine().destroy(&object());
    return;
  }
  instance = this;
}

void MyVibrator::on_destroy() {
  if (instance == this) instance = nullptr;
}

void MyVibrator::Vibrate(VibrationType::vibType type, bool isLoop) {
  curVibType = type;
  isVibContinued = isLoop;
  start_routine(chain());
}

void MyVibrator::StopVibration() {
  isVibContinued = false;
}

engine::Routine MyVibrator::chain() {
  co_await engine::WaitSeconds{gapTime};
  // With vibration off the chain ends here, even when looping.
  if (!vibration_on(engine())) co_return;
  // The kind is read after the wait, so a newer Vibrate() call also changes a pulse already
  // pending.
  engine().service<engine::Haptics>().haptic(haptic_kind_of(curVibType));
  if (isVibContinued) start_routine(chain());
}

}  // namespace shell
