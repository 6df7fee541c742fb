/*
 * Turns sampled touches, the mouse and queued feeds into calls on UI handlers. process() refreshes
 * the layout, runs process_pointer() for each touch, or for the mouse when there are none, then
 * cancels pointers that vanished and delivers the feeds. A Pointer carries its press, drag and
 * hover state from frame to frame: a press fills it, process_drag() may take the click away, and
 * release() sends the closing events and clears it. Handlers are found by climbing from the hit
 * object and called through execute(), which tolerates handlers that change components or send
 * events themselves.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace engine {

static_assert(mouse_pointer_id == Input::mouse_pointer, "the UI and the input service name the mouse alike");

namespace {

// A Behaviour must also be enabled, while any other component only needs its object to be active.
bool live(Component* c) {
  if (auto* b = component_cast<Behaviour>(c)) return b->is_active_and_enabled();
  return c->object().active_in_hierarchy();
}

template <class H>
bool has_handler(const Object& o) {
  for (const auto& c : o.components())
    if (component_cast<H>(c.get()) && live(c.get())) return true;
  return false;
}

// The nearest object at or above start with a live handler of kind H.
template <class H>
Object* find_handler(Object* start) {
  // Climbing lets a hit on a child, such as a label inside a button, reach the handler on its
  // parent.
  for (Object* o = start; o;) {
    if (has_handler<H>(*o)) return o;
    Transform* p = o->transform().parent();
    o = p ? &p->object() : nullptr;
  }
  return nullptr;
}

// Calls every live handler of kind H on the object; handlers may change the
// object's components, so the targets are gathered first.
// The targets are kept on one stack shared by nested calls (a handler may
// send events of its own), so a steady stream of events allocates nothing.
std::vector<Handle<Component>>& target_stack() {
  static std::vector<Handle<Component>> stack;
  return stack;
}

template <class H, class F>
bool execute(Object* o, F&& fn) {
  if (!o) return false;
  std::vector<Handle<Component>>& targets = target_stack();
  // This call owns the entries from first up to last. Nested calls push above them and shrink the
  // stack back to their own start, so these stay in place.
  const size_t first = targets.size();
  for (const auto& c : o->components())
    if (component_cast<H>(c.get()) && live(c.get())) targets.emplace_back(c.get());
  const size_t last = targets.size();
  // Indexing matters, because a nested call may grow the vector and move its storage. Each handle
  // is checked again since an earlier handler may have removed or disabled the component.
  for (size_t i = first; i < last; ++i)
    if (Component* c = targets[i].get(); c && live(c)) fn(*component_cast<H>(c));
  targets.resize(first);
  return last > first;
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine), input_(engine.service<Input>()) {
  stage_token_ = engine_.add_stage(
      Stage::input, [this] { process(); }, input_order);
}

EventSystem::~EventSystem() {
  // The stage callback captures this, so it must not outlive the object.
  engine_.remove_stage(stage_token_);
}

Object* EventSystem::hovered(int pointer_id) const {
  for (const auto& [id, h] : hovered_)
    if (id == pointer_id) return h.get();
  return nullptr;
}

bool EventSystem::any_pointer_over_ui() const {
  for (const auto& [id, h] : hovered_)
    if (h) return true;
  return false;
}

// selected_ changes before the handlers run, so one that asks for selected() already gets the new
// object. Selecting the current object again sends nothing.
void EventSystem::set_selected(Object* o) {
  if (o == selected_.get()) return;
  PointerEventData d;
  Object* old = selected_.get();
  selected_ = o;
  execute<DeselectHandler>(old, [&](DeselectHandler& h) { h.on_deselect(d); });
  execute<SelectHandler>(o, [&](SelectHandler& h) { h.on_select(d); });
}

void EventSystem::feed_scroll(Vec2 position, Vec2 delta) {
  feeds_.push_back({Feed::Kind::scroll, position, delta, {}, UiKey::enter});
}
void EventSystem::feed_text(std::string utf8) {
  feeds_.push_back({Feed::Kind::text, {}, {}, std::move(utf8), UiKey::enter});
}
void EventSystem::feed_key(UiKey key) {
  feeds_.push_back({Feed::Kind::key, {}, {}, {}, key});
}

void EventSystem::process() {
  if (!enabled) return;
  // Raycasts below test the graphics' rects, so the layout has to be current first.
  engine_.service<UiSystem>().update_layout();
  hovered_.clear();
  // Pointers still unseen after the input has been read are swept up further down.
  for (auto& [id, p] : pointers_) p.seen = false;

  const std::vector<Touch>& touches = input_.touches();
  if (!touches.empty()) {
    // The finger that drives the mouse: the first one down, else the first one.
    mouse_driver_ = touches.front().finger_id;
    for (const Touch& t : touches)
      if (is_down(t.phase)) {
        mouse_driver_ = t.finger_id;
        break;
      }
    for (const Touch& t : touches) {
      Phase ph = Phase::held;
      if (t.phase == TouchPhase::began) ph = Phase::began;
      if (t.phase == TouchPhase::ended) ph = Phase::ended;
      if (t.phase == TouchPhase::canceled) ph = Phase::canceled;
      process_pointer(t.finger_id, t.position, t.delta_position, ph);
    }
    // While fingers are down the mouse is not hovering anything.
    if (auto it = pointers_.find(mouse_pointer_id); it != pointers_.end() && !it->second.down) {
      // A mouse whose press is still down does not get here. It stays unseen, and the sweep below
      // cancels that press.
      update_hover(it->second, nullptr);
      it->second.seen = true;
    }
    mouse_from_touch_ = input_.mouse_follows_touch();
    // Remembered so that the first frame without touches can tell a mouse that really moved from
    // one left where the finger lifted.
    mouse_left_at_ = input_.mouse_position();
  } else {
    mouse_driver_ = mouse_pointer_id - 1;  // none
    const Vec2 pos = input_.mouse_position();
    // A move or a fresh press of button 0 proves the mouse is in use by itself, and it hovers
    // again from this frame on.
    if (mouse_from_touch_ && (pos != mouse_left_at_ || input_.mouse_button_down(0))) mouse_from_touch_ = false;
    Phase ph = Phase::hover;
    if (input_.mouse_button_down(0)) {
      ph = Phase::began;
    } else if (input_.mouse_button_up(0)) {
      ph = Phase::ended;
    } else if (input_.mouse_button(0)) {
      ph = Phase::held;
    }
    if (mouse_from_touch_) {
      // Only the echo of a lifted finger: nothing hovers.
      if (auto it = pointers_.find(mouse_pointer_id); it != pointers_.end()) {
        it->second.seen = true;
        if (!it->second.down) update_hover(it->second, nullptr);
      }
    } else {
      process_pointer(mouse_pointer_id, pos, pos - last_mouse_, ph);
    }
  }
  // Updated in the touch case too, so the first mouse delta after a touch does not span the whole
  // gesture.
  last_mouse_ = input_.mouse_position();

  // Pointers that went away without ending: their press is canceled.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    Pointer& p = it->second;
    if (!p.seen) {
      // With no hit and canceled set, the press handler gets its up event and a running drag its
      // end, but no click is sent.
      if (p.down) release(p, nullptr, true, false);
      update_hover(p, nullptr);
      if (it->first != mouse_pointer_id) {
        // Extracting the node invalidates its iterator, so the next one is taken first. The mouse
        // keeps its entry in the map.
        auto next = std::next(it);
        spare_pointers_.push_back(pointers_.extract(it));
        it = next;
        continue;
      }
    }
    ++it;
  }
  // Runs after the pointers, so text typed in the frame of a press goes to the field that press
  // selected.
  deliver_feeds();
}

EventSystem::Pointer& EventSystem::pointer(int id) {
  if (auto it = pointers_.find(id); it != pointers_.end()) return it->second;
  if (spare_pointers_.empty()) return pointers_[id];
  auto node = std::move(spare_pointers_.back());
  spare_pointers_.pop_back();
  // A map key can be changed only while its node is outside the map. The rest of the old finger's
  // state is reset below, apart from the capacity of entered.
  node.key() = id;
  std::vector<Handle<Object>> entered = std::move(node.mapped().entered);  // its room is kept
  entered.clear();
  node.mapped() = Pointer{};
  node.mapped().entered = std::move(entered);
  return pointers_.insert(std::move(node)).position->second;
}

void EventSystem::process_pointer(int id, Vec2 position, Vec2 delta, Phase phase) {
  Pointer& p = pointer(id);
  p.seen = true;
  PointerEventData& d = p.data;
  d.pointer_id = id;
  d.position = position;
  d.delta = delta;
  // Hits come top-most first, so the front one is what the pointer is over, and hovered_ gets no
  // entry when there are none.
  engine_.service<UiSystem>().raycast(position, hits_);
  Object* hit = hits_.empty() ? nullptr : &hits_.front().graphic->object();
  d.enter_camera = hits_.empty() ? nullptr : hits_.front().camera;
  if (hit) {
    auto it = std::find_if(hovered_.begin(), hovered_.end(), [id](const auto& e) { return e.first == id; });
    if (it == hovered_.end()) {
      hovered_.emplace_back(id, hit);
    } else {
      it->second = hit;
    }
  }
  // Taken from colliders while over the UI, and for the whole of a press that
  // began on it (its release frame included).
  const bool consumed = hit != nullptr || (phase != Phase::began && p.down && p.press_on_ui);

  // consumed is settled before this switch because release() clears down and press_on_ui, which
  // would lose the frame in which the press lifts.
  switch (phase) {
    case Phase::began: {
      if (p.down) release(p, nullptr, true, false);  // a press that never ended
      d.press_position = position;
      d.eligible_for_click = true;
      d.dragging = false;
      d.use_drag_threshold = true;
      d.scroll_delta = Vec2(0.0f);
      d.press_hit = hit;
      d.press_camera = d.enter_camera;
      update_hover(p, hit);
      // Done here rather than through set_selected() so that handlers receive this pointer's data.
      // A press with no SelectHandler at or above it clears the selection.
      if (Object* sel = find_handler<SelectHandler>(hit); sel != selected_.get()) {
        Object* old = selected_.get();
        selected_ = sel;
        execute<DeselectHandler>(old, [&](DeselectHandler& h) { h.on_deselect(d); });
        execute<SelectHandler>(sel, [&](SelectHandler& h) { h.on_select(d); });
      }
      // A down handler is preferred as the press target, and a click handler is the fallback, so
      // an object that handles only clicks can still be pressed.
      Object* press = find_handler<PointerDownHandler>(hit);
      if (press) {
        execute<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.on_pointer_down(d); });
      } else {
        press = find_handler<PointerClickHandler>(hit);
      }
      const double now = engine_.time().unscaled_time();
      // The gap runs from the last click's release to this press. With multi_click_time 0.3, a
      // click at 1.0 s and a press on the same target at 1.2 s count as 2, while a press at 1.4 s
      // starts again at 1.
      if (press && press == p.last_click_target.get() && now - p.last_click_time < multi_click_time) {
        ++d.click_count;
      } else {
        d.click_count = 1;
      }
      d.pointer_press = press;
      d.raw_pointer_press = hit;
      // Searched for separately from the press, so a button inside a draggable parent can hold the
      // press while the parent waits for the drag.
      d.pointer_drag = find_handler<DragHandler>(hit);
      if (Object* drag = d.pointer_drag.get())
        execute<InitializePotentialDragHandler>(
            drag, [&](InitializePotentialDragHandler& h) { h.on_initialize_potential_drag(d); });
      p.down = true;
      p.press_on_ui = hit != nullptr;
      break;
    }
    case Phase::held:
      update_hover(p, hit);
      if (p.down) process_drag(p);
      break;
    case Phase::ended:
    case Phase::canceled:
      if (!p.down) {
        // The mouse goes on hovering after its button lifts; a lifted finger hovers nothing.
        update_hover(p, id == mouse_pointer_id ? hit : nullptr);
        break;
      }
      update_hover(p, hit);
      // The last movement is handled before the release, so it can still cross the drag threshold
      // and cost another handler its click.
      process_drag(p);
      release(p, hit, phase == Phase::canceled, id == mouse_pointer_id);
      break;
    case Phase::hover:
      update_hover(p, hit);
      break;
  }

  if (consumed) {
    input_.set_consumed(id, true);
    // The finger that drives the mouse also consumes it, so code reading the mouse skips the same
    // press.
    if (id == mouse_driver_) input_.set_consumed(mouse_pointer_id, true);
  }
  // A press that lands on the UI is the UI's until it lifts, wherever it slides.
  if (phase == Phase::began && hit) input_.claim(id);
}

// Ends a press in a fixed order: up, click, end drag. The press data is cleared after these calls
// because the handlers read it. keep_hover leaves the pointer over hit, otherwise it exits
// everything it had entered.
void EventSystem::release(Pointer& p, Object* hit, bool canceled, bool keep_hover) {
  PointerEventData& d = p.data;
  Object* press = d.pointer_press.get();
  execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.on_pointer_up(d); });
  Object* click = find_handler<PointerClickHandler>(hit);
  // The nearest click handler under the release must be the pressed object. A null hit finds none,
  // so a release off the UI does not click.
  if (!canceled && press && press == click && d.eligible_for_click) {
    execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.on_pointer_click(d); });
    p.last_click_time = engine_.time().unscaled_time();
    p.last_click_target = press;
  }
  if (Object* drag = d.pointer_drag.get(); drag && d.dragging)
    execute<EndDragHandler>(drag, [&](EndDragHandler& h) { h.on_end_drag(d); });
  d.pointer_press.reset();
  d.raw_pointer_press.reset();
  d.pointer_drag.reset();
  d.dragging = false;
  d.eligible_for_click = false;
  p.down = false;
  p.press_on_ui = false;
  update_hover(p, keep_hover ? hit : nullptr);
}

void EventSystem::process_drag(Pointer& p) {
  PointerEventData& d = p.data;
  Object* drag = d.pointer_drag.get();
  if (!drag) return;
  // The distance is measured from the press point, not per frame: with a threshold of 10, an
  // offset of (6, 8) has length 10 and starts the drag. Once dragging, moving back does not stop
  // it.
  if (!d.dragging && (!d.use_drag_threshold || glm::length(d.position - d.press_position) >= drag_threshold)) {
    execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.on_begin_drag(d); });
    d.dragging = true;
  }
  if (!d.dragging) return;
  // If one object holds both press and drag, this is skipped and the click stays possible. Once
  // pointer_press is reset, later frames call execute() with null, which does nothing.
  if (Object* press = d.pointer_press.get(); press != drag) {
    // Another handler took the drag: the press ends without a click.
    execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.on_pointer_up(d); });
    d.eligible_for_click = false;
    d.pointer_press.reset();
    d.raw_pointer_press.reset();
  }
  if (d.delta != Vec2(0.0f)) execute<DragHandler>(drag, [&](DragHandler& h) { h.on_drag(d); });
}

void EventSystem::update_hover(Pointer& p, Object* target) {
  Object* current = p.entered.empty() ? nullptr : p.entered.front().get();
  // When the hovered object was destroyed, current is null though entered is not empty. The second
  // test lets a null target through then, so the surviving parents still get their exit.
  if (current == target && (target || p.entered.empty())) return;
  // Kept for their capacity: the handlers called below never hover again.
  std::vector<Object*>& chain = hover_chain_;
  chain.clear();
  for (Object* o = target; o;) {
    chain.push_back(o);
    Transform* t = o->transform().parent();
    o = t ? &t->object() : nullptr;
  }
  auto in_chain = [&](Object* o) { return std::find(chain.begin(), chain.end(), o) != chain.end(); };
  PointerEventData& d = p.data;
  Object* common = nullptr;
  // entered runs from the hovered object up to the root, so the first match is the nearest shared
  // ancestor. Moving from A to B under the same panel exits A and enters B, while the panel and
  // its parents hear nothing.
  for (const auto& h : p.entered)
    if (Object* o = h.get(); o && in_chain(o)) {
      common = o;
      break;
    }
  // Copied because entered is cleared and refilled from the new chain before the enter handlers
  // run.
  std::vector<Handle<Object>>& old = hover_left_;
  old.assign(p.entered.begin(), p.entered.end());
  d.pointer_enter = target;
  for (const auto& h : old) {
    Object* o = h.get();
    if (!o) continue;
    if (o == common) break;
    execute<PointerExitHandler>(o, [&](PointerExitHandler& x) { x.on_pointer_exit(d); });
  }
  p.entered.clear();
  for (Object* o : chain) p.entered.emplace_back(o);
  for (Object* o : chain) {
    if (o == common) break;
    execute<PointerEnterHandler>(o, [&](PointerEnterHandler& x) { x.on_pointer_enter(d); });
  }
}

void EventSystem::deliver_feeds() {
  if (feeds_.empty()) return;
  // Taking the queue out first means that anything a handler feeds during delivery waits for the
  // next pass.
  const std::vector<Feed> feeds = std::move(feeds_);
  feeds_.clear();
  for (const Feed& f : feeds) {
    if (f.kind == Feed::Kind::scroll) {
      // A wheel turn is tested at its own position, so it needs no pointer there.
      const auto hits = engine_.service<UiSystem>().raycast(f.position);
      Object* hit = hits.empty() ? nullptr : &hits.front().graphic->object();
      PointerEventData d;
      d.position = f.position;
      d.scroll_delta = f.delta;
      d.pointer_enter = hit;
      execute<ScrollHandler>(find_handler<ScrollHandler>(hit), [&](ScrollHandler& h) { h.on_scroll(d); });
      continue;
    }
    // Looked up again for each feed, since an earlier one may have changed the selection. Text and
    // keys are dropped when no focused field is selected.
    Object* sel = selected_.get();
    InputField* field = sel ? sel->get_component<InputField>() : nullptr;
    if (!field || !field->is_focused()) continue;
    if (f.kind == Feed::Kind::text) field->insert(f.text);
    if (f.kind == Feed::Kind::key) field->process_key(f.key);
  }
}

}  // namespace engine
