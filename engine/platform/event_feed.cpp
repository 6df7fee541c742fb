/*
 * Turns SDL events into calls on the Input and Device services and on the hooks set by the
 * application. handle() takes one event, maps pointer positions through letterbox_, and returns
 * quit or resized when the caller has to act. Touches get small finger numbers from finger_for(),
 * kept in fingers_ until the finger lifts or cancel_all() drops them. The letterbox must be
 * refreshed after a resize, or positions land in the wrong place.
 */
#include "engine/platform/event_feed.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <limits>

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/input/input.h"

namespace engine {
namespace {

// The pinned mouse finger shares the touch fingers' numbers under a key no touch device uses.
constexpr int64_t pinned_mouse_key = std::numeric_limits<int64_t>::min();

}  // namespace

// Returns the number already given to this SDL finger, or with create the lowest free one from 1
// up; -1 means unknown. If 1, 2 and 3 are down and 2 lifts, the next touch gets 2.
int EventFeed::finger_for(int64_t sdl_finger, bool create) {
  for (auto& [id, ours] : fingers_)
    if (id == sdl_finger) return ours;
  if (!create) return -1;
  int ours = 1;  // 0 is the mouse
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == ours; })) ++ours;
  fingers_.emplace_back(sdl_finger, ours);
  return ours;
}

// The pinned mouse finger is in fingers_ too, so the first loop also cancels it. With the state
// cleared, a button or finger that goes up later does not release a cancelled finger a second
// time.
void EventFeed::cancel_all() {
  Input& input = engine_.service<Input>();
  for (auto& [id, ours] : fingers_) input.cancel(ours);
  fingers_.clear();
  if (mouse_down_) input.cancel(0);
  mouse_down_ = false;
  pinned_ = -1;
  for (int b = 0; b < 3; ++b) input.set_mouse_button(b, false);
}

EventFeed::Result EventFeed::handle(const SDL_Event& ev) {
  Input& input = engine_.service<Input>();
  switch (ev.type) {
    case SDL_QUIT:
      return Result::quit;
    case SDL_MOUSEMOTION: {
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
      const Vec2 p = letterbox_.window_to_screen(Vec2(float(ev.motion.x), float(ev.motion.y)));
      input.set_mouse(p);
      if (mouse_down_) input.move(0, p);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
      const Vec2 p = letterbox_.window_to_screen(Vec2(float(ev.button.x), float(ev.button.y)));
      const int button = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      input.set_mouse(p);
      input.set_mouse_button(button, down);
      // mouse_down_ pairs each press with one release: a second down, or an up after cancel_all(),
      // does not reach finger 0.
      if (button == 0 && down && !mouse_down_) {
        mouse_down_ = true;
        input.press(0, p);
      } else if (button == 0 && !down && mouse_down_) {
        mouse_down_ = false;
        input.release(0, p);
      } else if (button == 1 && down && pinned_ < 0) {
        pinned_ = finger_for(pinned_mouse_key, true);
        pinned_at_ = p;
        input.press(pinned_, p);
      } else if (button == 1 && !down && pinned_ >= 0) {
        input.release(pinned_, pinned_at_);  // lifted where it was pinned, wherever the pointer is
        // Frees the number, so the next touch can take it.
        std::erase_if(fingers_, [&](const auto& f) { return f.second == pinned_; });
        pinned_ = -1;
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives touch positions as fractions of the window: (0.5, 0.25) in a 540x960 window is
      // (270, 240), which becomes (540, 1440) on a 1080x1920 screen.
      const Vec2 window(ev.tfinger.x * float(letterbox_.window_width), ev.tfinger.y * float(letterbox_.window_height));
      const Vec2 p = letterbox_.window_to_screen(window);
      // Only a down event creates an entry; motion or up for a finger dropped by cancel_all() gets
      // -1 and is skipped.
      const int id = finger_for(int64_t(ev.tfinger.fingerId), ev.type == SDL_FINGERDOWN);
      if (id < 0) break;
      if (ev.type == SDL_FINGERDOWN) {
        input.press(id, p);
      } else if (ev.type == SDL_FINGERMOTION) {
        input.move(id, p);
      } else {
        input.release(id, p);
        std::erase_if(fingers_, [&](const auto& f) { return f.second == id; });
      }
      break;
    }
    case SDL_KEYDOWN: {
      const SDL_Scancode sc = ev.key.keysym.scancode;
      // Repeats are left out so holding the key goes back once.
      if ((sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK) && !ev.key.repeat) {
        if (hooks.back) hooks.back();
        break;
      }
      if (!hooks.edit_key) break;
      switch (sc) {
        case SDL_SCANCODE_BACKSPACE: hooks.edit_key(EditKey::backspace); break;
        case SDL_SCANCODE_DELETE: hooks.edit_key(EditKey::del); break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: hooks.edit_key(EditKey::enter); break;
        case SDL_SCANCODE_LEFT: hooks.edit_key(EditKey::left); break;
        case SDL_SCANCODE_RIGHT: hooks.edit_key(EditKey::right); break;
        case SDL_SCANCODE_HOME: hooks.edit_key(EditKey::home); break;
        case SDL_SCANCODE_END: hooks.edit_key(EditKey::end); break;
        default: break;
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (hooks.text) hooks.text(ev.text.text);
      break;
    case SDL_WINDOWEVENT: {
      Device& device = engine_.service<Device>();
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: device.set_focus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          cancel_all();
          device.set_focus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED: device.set_paused(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: device.set_paused(false); break;
        // The caller must redo the layout, since the feed has no window to ask for its size.
        case SDL_WINDOWEVENT_SIZE_CHANGED: return Result::resized;
        default: break;
      }
      break;
    }
    case SDL_APP_WILLENTERBACKGROUND:
      engine_.service<Device>().set_paused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      engine_.service<Device>().set_paused(false);
      break;
    default:
      break;
  }
  return Result::none;
}

}  // namespace engine
