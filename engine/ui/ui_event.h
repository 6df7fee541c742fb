#pragma once
// A list of listeners a UI control calls when something happens to it
// (a click, a new value). Listeners may add or remove listeners while called:
// the list is copied before it is called.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  // Returns a token for remove_listener.
  int add_listener(Listener fn) {
    listeners_.push_back({next_++, std::move(fn)});
    return listeners_.back().first;
  }
  void remove_listener(int token) {
    std::erase_if(listeners_, [token](const auto& l) { return l.first == token; });
  }
  void remove_all_listeners() { listeners_.clear(); }
  [[nodiscard]] size_t listener_count() const { return listeners_.size(); }
  void invoke(Args... args) const {
    const auto copy = listeners_;
    for (const auto& l : copy) l.second(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_ = 1;
};

}  // namespace engine
