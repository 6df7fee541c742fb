#pragma once
// The remote game order: a list of authored catalogue positions, entry k naming
// the entry that goes to place k. It is applied only when it is a permutation of
// the catalogue's positions; anything else keeps the authored order.
#include <optional>
#include <string_view>
#include <vector>

namespace shell {

// The order to apply to a list of `size` entries, or nothing. Copies the remote
// list into order_array when the remote configuration is there; a list of
// another length logs length_message.
[[nodiscard]] std::optional<std::vector<int>> RemoteGameOrder(size_t size, std::string_view length_message,
                                                              std::vector<int>& order_array);

// Entry k of the result is list[order[k]]; order is a permutation of list's positions.
template <class T>
[[nodiscard]] std::vector<T> Reordered(const std::vector<T>& list, const std::vector<int>& order) {
  std::vector<T> out;
  out.reserve(order.size());
  for (int position : order) out.push_back(list[size_t(position)]);
  return out;
}

}  // namespace shell
