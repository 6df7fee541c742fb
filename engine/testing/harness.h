#pragma once
// A headless engine on a virtual clock, for tests: step frames at a chosen
// rate, load a scene, script touches, mouse and tilt, and look at the result.
//
//   Harness h;
//   h.load("toy", build_toy);
//   h.tap({540, 960});          // began next frame, ended the frame after
//   h.run_frames(2);
//   EXPECT_EQ(h.count_active_with_tag("Bubble"), 11u);
//
// Time: frame k (from 1) runs at harness time k / fps. Anything fed or
// scheduled for time t is sampled by the first frame run at or after t.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/haptics/haptics.h"
#include "engine/input/input.h"

namespace engine {

class Harness {
 public:
  explicit Harness(float fps = 60);
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  [[nodiscard]] Engine& engine() { return engine_; }
  [[nodiscard]] Input& input() { return engine_.service<Input>(); }
  [[nodiscard]] Device& device() { return engine_.service<Device>(); }
  [[nodiscard]] Haptics& haptics() { return engine_.service<Haptics>(); }
  [[nodiscard]] Audio& audio() { return engine_.service<Audio>(); }
  // Every log line since the harness was made.
  [[nodiscard]] const LogCapture& log() const { return log_; }

  // --- The clock ---
  void set_fps(float fps);
  [[nodiscard]] float fps() const { return fps_; }
  [[nodiscard]] float frame_time() const { return 1.0f / fps_; }
  [[nodiscard]] double now() const { return now_; }  // seconds of virtual time run so far
  [[nodiscard]] long long frames() const { return frames_; }
  void run_frames(int n);
  // Enough frames to cover s seconds (at least one for any s > 0).
  void run_seconds(double s);
  // Runs until pred holds after a frame, for at most max_seconds; true when it held.
  bool run_until(const std::function<bool()>& pred, double max_seconds);

  // Registers a scene and loads it at once.
  void load(const std::string& name, SceneBuilder builder);

  // --- Scripted input ---
  // Runs the action before the first frame at or after time t (right away if t has passed).
  void at(double t, std::function<void()> action);
  void touch_down(int finger, Vec2 pos) { input().press(finger, pos); }
  void touch_move(int finger, Vec2 pos) { input().move(finger, pos); }
  void touch_up(int finger, Vec2 pos) { input().release(finger, pos); }
  // Down and up at once: began on the next frame, ended on the one after.
  void tap(Vec2 pos, int finger = 0);
  // The finger lands on the next frame, moves in equal steps on each of the
  // round(duration * fps) frames after (at least one), reaching `to` on the
  // last, and lifts there on the frame after that.
  void drag(Vec2 from, Vec2 to, float duration, int finger = 0);
  void mouse_move(Vec2 pos) { input().set_mouse(pos); }
  void mouse_down(Vec2 pos, int button = 0);
  void mouse_up(Vec2 pos, int button = 0);
  void tilt(Vec3 g) { input().set_acceleration(g); }
  // A point on the screen from fractions of its width and height (0,0 bottom-left).
  [[nodiscard]] Vec2 screen_point(float fx, float fy);

  // --- Looking ---
  [[nodiscard]] Object* find(std::string_view name) const { return engine_.find(name); }
  [[nodiscard]] size_t count_active_with_tag(std::string_view tag) const {
    return engine_.find_all_with_tag(tag).size();
  }
  template <class T>
  [[nodiscard]] T* find_component(std::string_view object_name) const {
    Object* o = engine_.find(object_name);
    return o ? o->get_component<T>() : nullptr;
  }
  template <class T>
  [[nodiscard]] T* find_component() const {
    return engine_.find_object_of_type<T>();
  }

 private:
  struct Scheduled {
    double t;
    long long seq;
    std::function<void()> action;
  };
  void run_due_actions();
  void step_one();

  // A store folder of the harness' own, unless the test names one: a test
  // never reads or writes the player's saved settings, nor another test's.
  struct PrivateDataDir {
    PrivateDataDir();
    ~PrivateDataDir();
    PrivateDataDir(const PrivateDataDir&) = delete;
    PrivateDataDir& operator=(const PrivateDataDir&) = delete;
    std::string path;  // empty when the test's environment already names a folder
  };

  LogCapture log_;
  PrivateDataDir data_dir_;  // before the engine: it outlives the engine's last save
  Engine engine_;
  float fps_ = 60;
  double now_ = 0;
  long long frames_ = 0;
  long long next_seq_ = 0;
  std::vector<Scheduled> schedule_;
};

}  // namespace engine
