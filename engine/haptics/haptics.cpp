/*
 * Stamps each pulse with game time and frame, records it in the history and the counts, then hands
 * it to the listeners. The records are updated first, so a listener that reads them finds its own
 * pulse included.
 */
#include "engine/haptics/haptics.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

std::string_view to_string(HapticKind kind) {
  switch (kind) {
    case HapticKind::vibrate:
      return "vibrate";
    case HapticKind::vibrate_strong:
      return "vibrate_strong";
    case HapticKind::selection:
      return "selection";
    case HapticKind::success:
      return "success";
    case HapticKind::warning:
      return "warning";
    case HapticKind::failure:
      return "failure";
    case HapticKind::light_impact:
      return "light_impact";
    case HapticKind::medium_impact:
      return "medium_impact";
    case HapticKind::heavy_impact:
      return "heavy_impact";
    case HapticKind::soft_impact:
      return "soft_impact";
    case HapticKind::rigid_impact:
      return "rigid_impact";
  }
  // Reached only by a value outside the enum.
  return "?";
}

void Haptics::haptic(HapticKind kind) {
  const HapticPulse pulse{kind, engine_.time().time(), engine_.time().frame_count()};
  pulses_.push_back(pulse);
  // The 257th pulse drops the oldest, while the counts still include it.
  if (pulses_.size() > history_limit) pulses_.pop_front();
  ++counts_[size_t(kind)];
  ++total_;
  // Unlike the live list, the copy still calls a listener that an earlier one removed during this
  // pulse.
  auto listeners = listeners_;  // a listener may remove itself
  for (auto& [token, fn] : listeners) fn(pulse);
}

// Listeners and their tokens stay.
void Haptics::clear() {
  pulses_.clear();
  counts_.fill(0);
  total_ = 0;
}

int Haptics::add_listener(Listener fn) {
  const int token = next_token_++;
  listeners_.emplace_back(token, std::move(fn));
  return token;
}

void Haptics::remove_listener(int token) {
  std::erase_if(listeners_, [token](const auto& p) { return p.first == token; });
}

}  // namespace engine
