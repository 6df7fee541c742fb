#pragma once
// Callback and transform helpers for the ice-cream machine.
#include <functional>
#include <utility>

namespace engine {
class Transform;
}

namespace kit {

struct KelvoExtensionMethods {
  // Calls source with the values when it is set; an empty callback is skipped.
  template <class... Args, class... Values>
  static void SafeInvoke(const std::function<void(Args...)>& source, Values&&... values) {
    static_assert(sizeof...(Args) <= 3, "callbacks take at most three values");
    if (source) source(std::forward<Values>(values)...);
  }
  // Sets the world y of the transform, keeping x and z.
  static void ChangePositionY(engine::Transform& thisPosition, float yPosition);
};

}  // namespace kit
