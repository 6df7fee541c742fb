#pragma once
// Game time: scaled and unscaled clocks, the fixed step and the frame count.

namespace engine {

struct TimeSettings {
  float fixed_delta = 0.02f;
  float max_delta = 1.0f / 3.0f;  // a long stall counts as at most this much game time
  int max_fixed_steps = 8;        // per frame, so a slow frame cannot spiral
};

class Time {
 public:
  // During fixed steps this reads the fixed step, as such engines do.
  [[nodiscard]] float delta_time() const { return in_fixed_ ? settings.fixed_delta : delta_; }
  [[nodiscard]] float unscaled_delta_time() const { return unscaled_delta_; }
  [[nodiscard]] double time() const { return in_fixed_ ? fixed_time_ : time_; }
  [[nodiscard]] double unscaled_time() const { return unscaled_time_; }
  [[nodiscard]] double fixed_time() const { return fixed_time_; }
  [[nodiscard]] float fixed_delta_time() const { return settings.fixed_delta; }
  [[nodiscard]] float time_scale() const { return scale_; }
  void set_time_scale(float s) { scale_ = s < 0 ? 0 : s; }
  [[nodiscard]] long long frame_count() const { return frames_; }
  [[nodiscard]] bool in_fixed_step() const { return in_fixed_; }
  // Seconds since the current scene was loaded.
  [[nodiscard]] double time_since_scene_load() const { return time_ - scene_loaded_at_; }

  TimeSettings settings;

 private:
  friend class Engine;
  float delta_ = 0, unscaled_delta_ = 0, scale_ = 1;
  double time_ = 0, unscaled_time_ = 0, fixed_time_ = 0, accumulator_ = 0, scene_loaded_at_ = 0;
  long long frames_ = 0;
  bool in_fixed_ = false;
};

}  // namespace engine
