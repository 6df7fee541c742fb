#pragma once
// The device and the application around the game: memory, network, focus and
// pause, low-memory notices, quality level, URLs, quitting, the screen.
// Every value is settable, so the platform loop and tests describe the device.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Engine;

enum class Reachability { not_reachable, via_carrier, via_local_area_network };
enum class Orientation { portrait, portrait_upside_down, landscape_left, landscape_right };

// Screen sleep timeout in seconds, or one of these.
inline constexpr int sleep_never = -1;
inline constexpr int sleep_system_setting = -2;

class Device {
 public:
  explicit Device(Engine& engine) : engine_(engine) {}
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  [[nodiscard]] int system_memory_mb() const { return memory_mb_; }
  void set_system_memory_mb(int mb) { memory_mb_ = mb; }
  [[nodiscard]] Reachability reachability() const { return reachability_; }
  void set_reachability(Reachability r) { reachability_ = r; }

  // Focus and pause: a change reaches every live behaviour's on_application_focus/pause.
  [[nodiscard]] bool focused() const { return focused_; }
  void set_focus(bool focused);
  [[nodiscard]] bool paused() const { return paused_; }
  void set_paused(bool paused);

  // Low-memory notice: listeners run in the order they subscribed; a listener may unsubscribe.
  using Listener = std::function<void()>;
  int on_low_memory(Listener fn);
  void remove(int token);
  void raise_low_memory();

  // Rendering quality, 0 (lowest) to quality_level_count - 1 (highest, the default).
  static constexpr int quality_level_count = 6;
  [[nodiscard]] int quality_level() const { return quality_; }
  void set_quality_level(int level);

  // Asks the asset layers to free what nothing references; counted for tests.
  void unload_unused_assets();
  [[nodiscard]] int unload_unused_assets_count() const { return unload_count_; }
  void set_unload_handler(std::function<void()> fn) { unload_handler_ = std::move(fn); }

  // Every URL is recorded; the opener (if set) hands it to the system.
  void open_url(const std::string& url);
  void set_url_opener(std::function<void(const std::string&)> fn) { url_opener_ = std::move(fn); }
  [[nodiscard]] const std::vector<std::string>& opened_urls() const { return opened_urls_; }

  // The loop reads the flag and ends after the current frame.
  void quit() { quit_requested_ = true; }
  [[nodiscard]] bool quit_requested() const { return quit_requested_; }

  // The screen lives in the engine's Screen service, which cameras and the UI read.
  [[nodiscard]] int screen_width() const;
  [[nodiscard]] int screen_height() const;
  void set_screen_size(int width, int height);
  [[nodiscard]] Orientation orientation() const { return orientation_; }
  void set_orientation(Orientation o) { orientation_ = o; }
  [[nodiscard]] float dpi() const;
  void set_dpi(float dpi);
  [[nodiscard]] int sleep_timeout() const { return sleep_timeout_; }
  void set_sleep_timeout(int t) { sleep_timeout_ = t; }

 private:
  Engine& engine_;
  int memory_mb_ = 4096;
  Reachability reachability_ = Reachability::via_local_area_network;
  bool focused_ = true;
  bool paused_ = false;
  std::vector<std::pair<int, Listener>> low_memory_;
  int next_token_ = 1;
  int quality_ = quality_level_count - 1;
  int unload_count_ = 0;
  std::function<void()> unload_handler_;
  std::function<void(const std::string&)> url_opener_;
  std::vector<std::string> opened_urls_;
  bool quit_requested_ = false;
  Orientation orientation_ = Orientation::portrait;
  int sleep_timeout_ = sleep_system_setting;
};

}  // namespace engine
