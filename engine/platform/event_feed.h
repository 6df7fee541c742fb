#pragma once
// SDL events to the engine: the mouse acts as finger 0 (and as the mouse),
// touches as fingers 1 and up, Escape and the system back key as "back",
// window focus and minimising as the application's focus and pause.
// A mouse has a second finger for toys played with two thumbs: the right
// button pins a touch where it is pressed, which stays still until that
// button is let go, while the left button touches and drags as finger 0.
// The pinned touch takes the lowest free touch number, as a touch would.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/letterbox.h"

union SDL_Event;

namespace engine {

class Engine;

// Keys the UI's text fields care about.
enum class EditKey : uint8_t { backspace, del, enter, left, right, home, end };

struct PlatformHooks {
  std::function<void()> back;                      // Escape / system back
  std::function<void(const std::string&)> text;    // typed text, UTF-8
  std::function<void(EditKey)> edit_key;
};

class EventFeed {
 public:
  explicit EventFeed(Engine& engine) : engine_(engine) {}
  enum class Result : uint8_t { none, quit, resized };

  // Window coordinates are mapped to the game screen through this.
  void set_letterbox(const Letterbox& l) { letterbox_ = l; }
  [[nodiscard]] const Letterbox& letterbox() const { return letterbox_; }
  PlatformHooks hooks;

  Result handle(const SDL_Event& event);
  // Lifts every finger (focus lost: a held finger must not stay down).
  void cancel_all();

 private:
  int finger_for(int64_t sdl_finger, bool create);
  Engine& engine_;
  Letterbox letterbox_ = Letterbox::fit(540, 960, 1080, 1920);
  std::vector<std::pair<int64_t, int>> fingers_;  // SDL finger id to ours
  bool mouse_down_ = false;
  int pinned_ = -1;  // the right button's finger while it is held
  Vec2 pinned_at_{0.0f};
};

}  // namespace engine
