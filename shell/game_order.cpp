/*
 * Accepts the fetched order only after checking its length and then each position, so the caller
 * can index its list by the result without further checks.
 */
#include "shell/game_order.h"

#include <algorithm>

#include "engine/core/log.h"
#include "telemetry/firebase_manager.h"

namespace shell {

std::optional<std::vector<int>> RemoteGameOrder(size_t size, std::string_view length_message,
                                                std::vector<int>& order_array) {
  const telemetry::FirebaseManager* remote = telemetry::FirebaseManager::Instance.get();
  if (!remote) return std::nullopt;
  // No order fetched (or an empty one): nothing to apply.
  if (!remote->levelList || remote->levelList->Level.empty()) return std::nullopt;
  // Copied before the checks, so order_array also holds a list that is then rejected.
  order_array = remote->levelList->Level;
  if (order_array.size() != size) {
    engine::Log::info("shell", length_message);
    return std::nullopt;
  }
  // Equal length, range and no repeats together prove a permutation: for size 3, {2,0,1} passes
  // and {0,0,2} stops at its second 0.
  std::vector<bool> seen(size, false);
  for (int position : order_array) {
    if (position < 0 || size_t(position) >= size || seen[size_t(position)]) {
      engine::Log::info("shell", "The game order is not a permutation of the catalogue positions.");
      return std::nullopt;
    }
    seen[size_t(position)] = true;
  }
  return order_array;
}

}  // namespace shell
