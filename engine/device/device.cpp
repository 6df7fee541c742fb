/*
 * Holds the state of the application around the game and passes changes on: focus and pause to the
 * engine, memory notices to listeners, URLs and unload requests to optional handlers. Screen size
 * and dpi aren't stored here but read and written through the engine's Screen service.
 */
#include "engine/device/device.h"

#include "engine/core/geometry.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

void Device::set_focus(bool focused) {
  if (focused == focused_) return;  // platforms repeat focus events; behaviours hear changes
  // Stored before the engine is told, so a behaviour that asks during the callback sees the new
  // state.
  focused_ = focused;
  engine_.send_application_focus(focused);
}

void Device::set_paused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  engine_.send_application_pause(paused);
}

int Device::on_low_memory(Listener fn) {
  const int token = next_token_++;
  low_memory_.emplace_back(token, std::move(fn));
  return token;
}

void Device::remove(int token) {
  std::erase_if(low_memory_, [token](const auto& p) { return p.first == token; });
}

void Device::raise_low_memory() {
  Log::info("device", "low memory");
  auto listeners = low_memory_;  // a listener may subscribe or unsubscribe
  for (auto& [token, fn] : listeners) {
    // Looked up again by token, so a listener removed by an earlier one is skipped; one added
    // during the notice waits for the next.
    const bool still =
        std::any_of(low_memory_.begin(), low_memory_.end(), [t = token](const auto& p) { return p.first == t; });
    if (still) fn();
  }
}

void Device::set_quality_level(int level) {
  // Out-of-range levels are pulled in: 9 becomes 5 and -1 becomes 0.
  quality_ = std::clamp(level, 0, quality_level_count - 1);
}

void Device::unload_unused_assets() {
  ++unload_count_;
  if (unload_handler_) unload_handler_();
}

void Device::open_url(const std::string& url) {
  opened_urls_.push_back(url);
  if (url_opener_) url_opener_(url);
}

void Device::set_screen_size(int width, int height) {
  // One bad dimension rejects both, so the old size stays whole.
  if (width <= 0 || height <= 0) {
    Log::warning("device", "screen size must be positive");
    return;
  }
  Screen& screen = engine_.service<Screen>();
  screen.width = width;
  screen.height = height;
}

int Device::screen_width() const { return engine_.service<Screen>().width; }
int Device::screen_height() const { return engine_.service<Screen>().height; }
float Device::dpi() const { return engine_.service<Screen>().dpi; }
void Device::set_dpi(float dpi) { engine_.service<Screen>().dpi = dpi; }

}  // namespace engine
