#pragma once
// The system back action (Escape on a desktop). The game installs what back
// means on the screen it shows; with nothing installed, back leaves the game,
// as it does on the first screen of a phone app.
#include <functional>

#include "engine/core/engine.h"

namespace app {

class BackKey {
 public:
  explicit BackKey(engine::Engine& e) : engine_(e) {}
  BackKey(const BackKey&) = delete;
  BackKey& operator=(const BackKey&) = delete;

  // The handler returns true when it used the press; false lets the game quit.
  using Handler = std::function<bool()>;
  void set_handler(Handler fn) { handler_ = std::move(fn); }
  void press();
  [[nodiscard]] int presses() const { return presses_; }

 private:
  engine::Engine& engine_;
  Handler handler_;
  int presses_ = 0;
};

}  // namespace app
