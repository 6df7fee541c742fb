#pragma once
// Pointer events on colliders, shared by the 2D and 3D worlds.
//
// A dispatcher (PointerDispatcher, driven by each world's pointer service) takes
// one sample per pointer per frame and finds the collider under it through the
// main camera. The object hit (the collider's body's
// object when it has one, else the collider's) gets:
//   enter / exit  when the pointer comes over it or leaves it,
//   down          when a press starts over it,
//   drag          every frame while that press is held, wherever the pointer is,
//   up            when that press ends, wherever the pointer is,
//   click         after up, when the press also ends over the same object.
// A sample the UI already used (`consumed`) finds nothing under the pointer and
// starts no press; a press already under way still gets its up. A finger
// claimed for its life (Input::claim) gives no samples at all: a press it had
// made ends as the pointer leaves, without a click.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/object.h"

namespace engine {

enum class PointerPhase : uint8_t {
  hover,  // present, not pressed (a mouse moving)
  down,   // pressed this frame
  held,   // still pressed
  up,     // released this frame
  leave,  // gone (a finger lifted after its up, a mouse left the window); ends a press without a click
};

struct PointerSample {
  int pointer_id = 0;
  Vec2 screen_position{0.0f};  // pixels, origin bottom-left
  PointerPhase phase = PointerPhase::hover;
  bool consumed = false;       // the UI took this pointer
};

struct PointerEvent {
  int pointer_id = 0;
  Vec2 screen_position{0.0f};
  Vec3 world_position{0.0f};    // under the pointer, at the depth of the object's collider
  Component* collider = nullptr;  // the collider hit (the one pressed, for drag and up)
};

// Implemented by a behaviour (next to Behaviour, by multiple inheritance).
class PointerListener {
 public:
  virtual ~PointerListener() = default;
  virtual void on_pointer_enter(const PointerEvent& /*e*/) {}
  virtual void on_pointer_exit(const PointerEvent& /*e*/) {}
  virtual void on_pointer_down(const PointerEvent& /*e*/) {}
  virtual void on_pointer_drag(const PointerEvent& /*e*/) {}
  virtual void on_pointer_up(const PointerEvent& /*e*/) {}
  // Released over the object that got the down.
  virtual void on_pointer_click(const PointerEvent& /*e*/) {}
};

// Calls fn(PointerListener&) for each live behaviour of the object that listens;
// safe if a call adds or removes components or destroys the object.
template <class Fn>
void for_each_pointer_listener(Object& o, Fn&& fn) {
  struct Found {
    Handle<Behaviour> behaviour;
    PointerListener* listener;
  };
  // Few listeners sit on one object: room for them here, the heap only past that.
  constexpr size_t room = 8;
  std::array<Found, room> near{};
  size_t n = 0;
  std::vector<Found> more;
  for (const auto& c : o.components())
    if (auto* l = dynamic_cast<PointerListener*>(c.get()))
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
        const Found f{Handle<Behaviour>(b), l};
        if (n < room)
          near[n++] = f;
        else
          more.push_back(f);
      }
  const auto call = [&fn](const Found& f) {
    if (Behaviour* b = f.behaviour.get(); b && b->is_active_and_enabled()) fn(*f.listener);
  };
  for (size_t i = 0; i < n; ++i) call(near[i]);
  for (const Found& f : more) call(f);
}

class Input;

// This frame's pointers as the input model sees them: each touch, and the mouse
// (pointer -1) while no finger is down and its first button is involved. A
// pointer the UI took reads consumed; a claimed one is left out.
void collect_pointer_samples(const Input& input, std::vector<PointerSample>& out);

// What lies under a pointer: the object that gets the events, the collider hit
// and the world point of the hit.
struct PointerHit {
  Object* target = nullptr;
  Component* collider = nullptr;
  Vec3 world{0.0f};
};

// The press, hover and click bookkeeping both worlds share; each world supplies
// how to find what is under a screen point and where a screen point lies at an
// object's depth.
class PointerDispatcher {
 public:
  using HitTest = std::function<PointerHit(Vec2 screen)>;
  using WorldPoint = std::function<Vec3(Vec2 screen, const Object* at)>;
  PointerDispatcher(HitTest hit_test, WorldPoint world_point)
      : hit_test_(std::move(hit_test)), world_point_(std::move(world_point)) {}

  // One sample of one pointer.
  void dispatch_pointer(const PointerSample& sample);
  // Every pointer of a frame; pointers seen before and missing here leave.
  void dispatch_pointers(std::span<const PointerSample> samples);
  // What a pointer is over and what it pressed (null when nothing).
  [[nodiscard]] Object* hovered(int pointer_id) const;
  [[nodiscard]] Object* pressed(int pointer_id) const;
  // Feeds the input model's pointers each frame, after the UI (Stage::input,
  // order 0); off, the owner (a test) dispatches samples itself.
  void feed_from_input(Engine& engine, bool on);

 private:
  struct State {
    int id = 0;
    Handle<Object> hover;
    Handle<Component> hover_collider;
    Handle<Object> press;
    Handle<Component> press_collider;
  };
  State& state_for(int id);
  [[nodiscard]] const State* find_state(int id) const;

  HitTest hit_test_;
  WorldPoint world_point_;
  std::vector<State> pointers_;
  std::vector<int> gone_;  // dispatch_pointers' list of pointers that went away
  std::vector<PointerSample> samples_;  // scratch, kept for its capacity
  Engine* fed_by_ = nullptr;
  int feed_token_ = 0;

 public:
  ~PointerDispatcher();
  PointerDispatcher(const PointerDispatcher&) = delete;
  PointerDispatcher& operator=(const PointerDispatcher&) = delete;
};

}  // namespace engine
