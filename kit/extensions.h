#pragma once
// Array helpers for random picks. Inputs are never changed; each helper makes
// a new array.
#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace kit {

struct Extensions {
  // The element at a uniformly drawn position; an empty array gives T{} and a warning.
  template <class T>
  [[nodiscard]] static T RandomElement(const std::vector<T>& Array) {
    if (Array.empty()) {
      engine::Log::warning("kit", "Array is null or no elements found");
      return T{};
    }
    return Array[size_t(engine::Random::range(0, int(Array.size())))];
  }

  // count elements from distinct positions, in random order; nullopt when count
  // exceeds the array's length (or is negative).
  template <class T>
  [[nodiscard]] static std::optional<std::vector<T>> RandomElementsArray(const std::vector<T>& Array, int count) {
    if (count < 0 || size_t(count) > Array.size()) return std::nullopt;
    std::vector<T> rest = Array;
    std::vector<T> picked;
    picked.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
      const int at = engine::Random::range(0, int(rest.size()));
      picked.push_back(rest[size_t(at)]);
      rest = RemoveArrayElementAt(rest, at);
    }
    return picked;
  }

  // A new array without the element at RemoveAt; the input itself (and a
  // warning) for an empty array or a position outside it.
  template <class T>
  [[nodiscard]] static std::vector<T> RemoveArrayElementAt(const std::vector<T>& Array, int RemoveAt) {
    if (Array.empty()) {
      engine::Log::warning("kit", "Array is null or no elements found");
      return Array;
    }
    if (RemoveAt < 0 || size_t(RemoveAt) >= Array.size()) {
      engine::Log::warning("kit", "Remove index is greater then array given");
      return Array;
    }
    std::vector<T> out;
    out.reserve(Array.size() - 1);
    for (size_t i = 0; i < Array.size(); ++i)
      if (i != size_t(RemoveAt)) out.push_back(Array[i]);
    return out;
  }
};

}  // namespace kit
