#pragma once
// Pointer events on colliders, shared by the 2D and 3D worlds.
//
// A dispatcher takes one sample per pointer per frame and finds the collider
// under it through the main camera. The object hit (the collider's body's
// object when it has one, else the collider's) gets:
//   enter / exit  when the pointer comes over it or leaves it,
//   down          when a press starts over it,
//   drag          every frame while that press is held, wherever the pointer is,
//   up            when that press ends, wherever the pointer is,
//   click         after up, when the press also ends over the same object.
// A sample the UI already used (`consumed`) finds nothing under the pointer and
// starts no press; a press already under way still gets its up.
#include <cstdint>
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
  std::vector<Found> found;
  for (const auto& c : o.components())
    if (auto* l = dynamic_cast<PointerListener*>(c.get()))
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) found.push_back({Handle<Behaviour>(b), l});
  for (const Found& f : found)
    if (Behaviour* b = f.behaviour.get(); b && b->is_active_and_enabled()) fn(*f.listener);
}

}  // namespace engine
