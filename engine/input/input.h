#pragma once
// The input service: touches, mouse, pointer axes and the accelerometer,
// sampled once per frame at the start of the input stage.
//
// The platform loop (or a test) feeds events at any time; they are queued and
// applied at the next sample. Each finger (and the mouse) changes state at
// most once per sample, so a press and a release that arrive in the same frame
// read as began on one frame and ended on the next: no tap is lost. Moves that
// arrive together merge into one moved frame; a move that arrives with the
// press is seen on the next frame. Events for a finger that is not down are
// ignored, and a second press of a finger that is down counts as a move.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/transform.h"
#include "engine/input/touch.h"
#include "engine/input/world_input.h"

namespace engine {

class Engine;

// "Mouse X" and "Mouse Y" read the pointer's movement this frame in pixels
// times this factor.
inline constexpr float pointer_axis_per_pixel = 0.1f;

class Input {
 public:
  explicit Input(Engine& engine);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // --- Reading: the state of the current frame ---
  [[nodiscard]] int touch_count() const { return int(touches_.size()); }
  // Touches in the order their fingers landed; out of range logs and reads a canceled touch.
  [[nodiscard]] const Touch& get_touch(int index) const;
  [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }

  // Buttons: 0 primary, 1 secondary, 2 middle.
  [[nodiscard]] bool mouse_button_down(int button) const;  // went down this frame
  [[nodiscard]] bool mouse_button(int button) const;       // held
  [[nodiscard]] bool mouse_button_up(int button) const;    // went up this frame
  [[nodiscard]] Vec2 mouse_position() const { return mouse_position_; }
  // "Mouse X" / "Mouse Y"; an unknown name logs once and reads 0.
  [[nodiscard]] float get_axis(std::string_view name) const;

  // Gravity as the device feels it, in g; (0, 0, -1) lies flat, screen up.
  [[nodiscard]] Vec3 acceleration() const { return acceleration_; }

  // While on (the default), the first touch also drives mouse button 0, the
  // mouse position and the pointer axes, so code written against the mouse
  // works with fingers. A desktop loop that feeds its mouse both as finger 0
  // and as button 0 reads the same either way.
  void set_mouse_follows_touch(bool on) { mouse_follows_touch_ = on; }
  [[nodiscard]] bool mouse_follows_touch() const { return mouse_follows_touch_; }

  // --- UI hook: a pointer the UI took this frame is not for colliders ---
  // The UI marks fingers it handled; world picking skips them. Cleared at each sample.
  void set_consumed(int finger, bool consumed);
  [[nodiscard]] bool is_consumed(int finger) const;

  // --- Claims: a finger taken from the world for the rest of its life ---
  // The UI claims a finger that lands on it; a panel that swallows input
  // claims every finger down while it is up. A claimed finger stays out of
  // world() and of collider pointer events until it lifts, wherever it
  // slides. The mouse is pointer mouse_pointer; its claim lasts until its
  // first button is up. Claiming a finger that is not down does nothing.
  static constexpr int mouse_pointer = -1;
  void claim(int finger);
  [[nodiscard]] bool is_claimed(int finger) const;

  // What game code reads: touches and the mouse without the claimed fingers,
  // a canceled touch read as a lift (see world_input.h).
  [[nodiscard]] const WorldInput& world() const { return world_; }

  // --- Feeding: queued, applied at the next sample ---
  void press(int finger, Vec2 position);
  void move(int finger, Vec2 position);
  void release(int finger, Vec2 position);
  void cancel(int finger);
  void set_mouse(Vec2 position);
  void set_mouse_button(int button, bool down);
  void set_acceleration(Vec3 g);

  // Applies the queued events; the input stage calls this once per frame.
  void sample();

 private:
  enum class EventKind : uint8_t { press, move, release, cancel, mouse_position, mouse_button, acceleration };
  struct Event {
    EventKind kind;
    int finger = 0;  // or button
    Vec3 value{0.0f};
    bool down = false;
  };
  struct LastTap {
    Vec2 position{0.0f};
    double ended_at = -1e9;
    int count = 0;
  };
  struct Claim {
    int finger = 0;
    // The sample in which the world last saw the finger and must see it lift; -1: it never saw it.
    long long lift_sample = -1;
  };
  static constexpr int button_count = 3;
  static constexpr int mouse_channel = -1000000;  // mouse events share one channel

  // True when the event was applied; false when it must wait for the next sample.
  bool apply(const Event& ev, double now);
  Touch* find_touch(int finger);
  bool changed_this_sample(int finger) const;
  void update_mouse_from_touch();
  void drop_finished_claims();
  [[nodiscard]] const Claim* find_claim(int finger) const;
  friend class WorldInput;

  Engine& engine_;
  int stage_token_ = 0;
  std::vector<Event> queue_;
  // A sample's events that wait for the next one, and their fingers: kept
  // between samples (swapped with queue_), so feeding input allocates nothing.
  std::vector<Event> waiting_;
  std::vector<int> blocked_fingers_;
  std::vector<Touch> touches_;
  std::vector<int> touched_this_sample_;  // fingers that began, ended or canceled this sample
  std::vector<int> consumed_;
  std::vector<Claim> claims_;
  long long sample_index_ = 0;
  WorldInput world_;
  LastTap last_tap_;

  std::array<bool, button_count> fed_buttons_{};  // as fed by the platform
  std::array<bool, button_count> held_{}, held_before_{};
  bool mouse_button_changed_ = false;  // a fed button changed in this sample
  Vec2 mouse_position_{0.0f};
  Vec2 mouse_before_{0.0f};
  Vec2 pointer_delta_{0.0f};
  bool mouse_follows_touch_ = true;
  Vec3 acceleration_{0.0f, 0.0f, -1.0f};
  mutable std::vector<std::string> warned_axes_;
};

}  // namespace engine
