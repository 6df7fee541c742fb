/*
 * Turns touches and the mouse into pointer samples, and samples into enter, exit, down, drag, up
 * and click calls on objects. dispatch_pointers first sends a leave for known pointers missing
 * from the new samples, then gives each sample to dispatch_pointer, which hit-tests, updates hover
 * and handles the press. A State per pointer id carries hover and press between frames.
 * feed_from_input runs the whole path as an engine input stage.
 */
#include "engine/input/collider_pointer_events.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace engine {

void collect_pointer_samples(const Input& input, std::vector<PointerSample>& out) {
  out.clear();
  for (const Touch& t : input.touches()) {
    // A claimed finger is not the world's: a press it made here ends as it leaves.
    if (input.is_claimed(t.finger_id)) continue;
    PointerSample s;
    s.pointer_id = t.finger_id;
    s.screen_position = t.position;
    switch (t.phase) {
      case TouchPhase::began: s.phase = PointerPhase::down; break;
      case TouchPhase::moved:
      case TouchPhase::stationary: s.phase = PointerPhase::held; break;
      case TouchPhase::ended: s.phase = PointerPhase::up; break;
      case TouchPhase::canceled: s.phase = PointerPhase::leave; break;
    }
    // A consumed pointer is still sent on, so its earlier press can end, but it hits nothing and
    // causes no drag or click.
    s.consumed = input.is_consumed(t.finger_id);
    out.push_back(s);
  }
  // The mouse stands in only for itself: while a finger is down it merely echoes it.
  if (!input.touches().empty() || input.is_claimed(Input::mouse_pointer)) return;
  PointerSample m;
  m.pointer_id = -1;
  m.screen_position = input.mouse_position();
  // With button 0 idle no sample is made, so the frame after a release sends the mouse pointer a
  // leave.
  if (input.mouse_button_down(0)) m.phase = PointerPhase::down;
  else if (input.mouse_button_up(0)) m.phase = PointerPhase::up;
  else if (input.mouse_button(0)) m.phase = PointerPhase::held;
  else return;
  m.consumed = input.is_consumed(-1);
  out.push_back(m);
}

PointerDispatcher::~PointerDispatcher() {
  // The stage's lambda captures this, so it must go before the dispatcher does; with no current
  // engine, fed_by_ is not touched.
  if (fed_by_ && Engine::has_current()) fed_by_->remove_stage(feed_token_);
}

void PointerDispatcher::feed_from_input(Engine& engine, bool on) {
  // Repeated calls do nothing, so moving to another engine takes a call with off first.
  if (on == (fed_by_ != nullptr)) return;
  if (!on) {
    fed_by_->remove_stage(feed_token_);
    fed_by_ = nullptr;
    return;
  }
  fed_by_ = &engine;
  Input& input = engine.service<Input>();
  feed_token_ = engine.add_stage(
      Stage::input,
      [this, &input] {
        collect_pointer_samples(input, samples_);
        dispatch_pointers(samples_);
      },
      0);
}

PointerDispatcher::State& PointerDispatcher::state_for(int id) {
  for (State& s : pointers_)
    if (s.id == id) return s;
  pointers_.push_back(State{});
  pointers_.back().id = id;
  return pointers_.back();
}

// Doesn't create a state, unlike state_for, so queries leave the pointer list alone.
const PointerDispatcher::State* PointerDispatcher::find_state(int id) const {
  for (const State& s : pointers_)
    if (s.id == id) return &s;
  return nullptr;
}

Object* PointerDispatcher::hovered(int pointer_id) const {
  const State* s = find_state(pointer_id);
  return s ? s->hover.get() : nullptr;
}

Object* PointerDispatcher::pressed(int pointer_id) const {
  const State* s = find_state(pointer_id);
  return s ? s->press.get() : nullptr;
}

// Example: down on A, held over B, up over B gives enter A, down A, exit A, enter B, drag A, up A,
// and no click because the release was not over A.
void PointerDispatcher::dispatch_pointer(const PointerSample& s) {
  const bool looks = !s.consumed && s.phase != PointerPhase::leave;
  const PointerHit hit = looks ? hit_test_(s.screen_position) : PointerHit{};
  // Callbacks may destroy objects or add pointers: hold handles and the id, never references.
  const Handle<Object> under(hit.target);
  const Handle<Component> under_collider(hit.collider);
  const int id = s.pointer_id;
  auto event = [&](Component* collider, Vec3 world) {
    PointerEvent e;
    e.pointer_id = id;
    e.screen_position = s.screen_position;
    e.world_position = world;
    e.collider = collider;
    return e;
  };
  auto send = [](Object* target, auto&& fn) {
    if (target) for_each_pointer_listener(*target, fn);
  };
  auto release = [&](bool may_click) {
    State& st = state_for(id);
    const Handle<Object> pressed_object = st.press;
    Component* pressed_collider = st.press_collider.get();
    // The press is cleared before any callback, so a listener that dispatches again can't release
    // it twice.
    st.press.reset();
    st.press_collider.reset();
    if (!pressed_object) return;
    const PointerEvent e = event(pressed_collider, world_point_(s.screen_position, pressed_object.get()));
    send(pressed_object.get(), [&](PointerListener& l) { l.on_pointer_up(e); });
    // The handle is tested again because an up listener may have destroyed the object.
    if (may_click && pressed_object && pressed_object.get() == under.get())
      send(pressed_object.get(), [&](PointerListener& l) { l.on_pointer_click(e); });
  };

  // A pointer that goes away lets go before it leaves what it is over.
  if (s.phase == PointerPhase::leave) release(false);

  // Hover next, so a press lands on an object the pointer has entered.
  {
    State& st = state_for(id);
    const Handle<Object> before = st.hover;
    // The second test catches a hovered object that was destroyed: both sides read null, but the
    // old handle still has an index, so it is cleared without an exit call.
    if (under.get() != before.get() || (!under && st.hover.id().index != 0)) {
      Component* old_collider = st.hover_collider.get();
      st.hover = under;
      st.hover_collider = under_collider;
      if (Object* b = before.get()) {
        const PointerEvent e = event(old_collider, world_point_(s.screen_position, b));
        send(b, [&](PointerListener& l) { l.on_pointer_exit(e); });
      }
      // Read only after the exit calls, since one of them may have destroyed the object about to
      // be entered.
      if (Object* now = under.get()) {
        const PointerEvent e = event(under_collider.get(), hit.world);
        send(now, [&](PointerListener& l) { l.on_pointer_enter(e); });
      }
    }
  }

  switch (s.phase) {
    case PointerPhase::hover: break;
    case PointerPhase::down: {
      if (state_for(id).press) release(false);  // a press whose up never came
      if (!under) break;
      State& st = state_for(id);
      st.press = under;
      st.press_collider = under_collider;
      const PointerEvent e = event(under_collider.get(), hit.world);
      send(under.get(), [&](PointerListener& l) { l.on_pointer_down(e); });
      break;
    }
    case PointerPhase::held: {
      State& st = state_for(id);
      // Drags go to the pressed object wherever the pointer is now; a consumed frame skips the
      // drag but keeps the press.
      Object* target = st.press.get();
      if (!target || s.consumed) break;
      const PointerEvent e = event(st.press_collider.get(), world_point_(s.screen_position, target));
      send(target, [&](PointerListener& l) { l.on_pointer_drag(e); });
      break;
    }
    case PointerPhase::up: release(!s.consumed); break;
    case PointerPhase::leave:
      // By now the press is released and the hover has been exited, so nothing in the state is
      // still owed an event.
      std::erase_if(pointers_, [id](const State& st) { return st.id == id; });
      break;
  }
}

void PointerDispatcher::dispatch_pointers(std::span<const PointerSample> samples) {
  // Taken from the kept list, so that a lifted finger allocates nothing (a
  // listener that dispatches again meanwhile finds none and makes its own).
  std::vector<int> gone = std::move(gone_);
  gone.clear();
  // Ids are collected first because each leave erases from pointers_, which would upset this loop.
  for (const State& st : pointers_)
    if (std::none_of(samples.begin(), samples.end(), [&](const PointerSample& s) { return s.pointer_id == st.id; }))
      gone.push_back(st.id);
  // Leaves go out before the new samples, so a lost pointer's up and exit come ahead of another
  // pointer's down.
  for (int id : gone) {
    PointerSample leave;
    leave.pointer_id = id;
    leave.phase = PointerPhase::leave;
    dispatch_pointer(leave);
  }
  for (const PointerSample& s : samples) dispatch_pointer(s);
  gone_ = std::move(gone);
}

}  // namespace engine
