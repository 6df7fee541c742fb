/*
 * Ties components to their object and carries activation through the hierarchy. Timers and
 * routines of a behaviour are passed to the engine with the behaviour as owner. A changed flag
 * goes from set_active() to refresh_active(), which recomputes the effective state, and on to
 * set_live_state(), which tells the components before the children are visited. Callbacks on that
 * path may destroy the object, so it is watched through a Handle.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// --- Component ---

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }
const std::string& Component::name() const { return object_->name(); }

// --- Behaviour ---

// A copy starts a fresh life: only the enabled flag carries over. Exposed
// operations capture their owner, so each copy exposes its own in awake().
Behaviour::Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}

Behaviour::~Behaviour() {
  if (update_index_ >= 0 && Engine::has_current()) Engine::current().behaviour_removed(*this);
}

void Behaviour::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before attachment there is no object to reach the engine through; attach() does the sync
  // later.
  if (attached()) engine().sync_behaviour(*this);
}

bool Behaviour::call(std::string_view name) {
  auto it = ops_.find(std::string(name));
  if (it == ops_.end()) return false;
  auto fn = it->second;  // the operation may replace itself
  fn();
  return true;
}

void Behaviour::invoke(std::string name, float delay) {
  Handle<Behaviour> self(this);
  std::string op = name;
  // The name is looked up when the timer fires, so an operation exposed after this call is still
  // found. The handle reads empty if the behaviour is gone by then.
  engine().schedule_invoke(*this, std::move(name), delay, 0, [self, op] {
    if (auto* b = self.get(); b && !b->call(op)) Log::warning("core", "invoke: no operation named " + op);
  });
}
void Behaviour::invoke(std::string name, float delay, std::function<void()> fn) {
  engine().schedule_invoke(*this, std::move(name), delay, 0, std::move(fn));
}
void Behaviour::invoke_repeating(std::string name, float delay, float rate) {
  Handle<Behaviour> self(this);
  std::string op = name;
  engine().schedule_invoke(*this, std::move(name), delay, rate, [self, op] {
    if (auto* b = self.get()) b->call(op);
  });
}
void Behaviour::invoke_repeating(std::string name, float delay, float rate, std::function<void()> fn) {
  engine().schedule_invoke(*this, std::move(name), delay, rate, std::move(fn));
}
void Behaviour::cancel_invoke(std::string_view name) { engine().cancel_invokes(*this, name); }
void Behaviour::cancel_invoke() { engine().cancel_invokes(*this, {}); }
bool Behaviour::is_invoking(std::string_view name) const { return engine().is_invoking(*this, name); }
bool Behaviour::is_invoking() const { return engine().is_invoking(*this, {}); }

RoutineId Behaviour::start_routine(Routine r) { return engine().start_routine(*this, std::move(r)); }
void Behaviour::stop_routine(RoutineId id) { engine().stop_routine(*this, id); }
void Behaviour::stop_all_routines() { engine().stop_routines(*this); }

// --- Object ---

Object::Object(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {
  note_hierarchy_changed();
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->object_ = this;
  // The transform bypasses attach(), so it gets no on_attached() call, and it is the first
  // component.
  components_.push_back(std::move(t));
}

Object::~Object() { note_hierarchy_changed(); }

void Object::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner must be set before on_attached(), which may already use object_ through the
  // accessors.
  raw->object_ = this;
  components_.push_back(std::move(c));
  note_hierarchy_changed();
  raw->on_attached();
  if (auto* b = component_cast<Behaviour>(raw)) engine_->sync_behaviour(*b);
}

void Object::remove_component(Component* c) { engine_->destroy(c); }

void Object::set_active(bool on) {
  if (active_self_ == on) return;
  active_self_ = on;
  // Here only the flag is recorded; refresh_active() would compute inactive for such an object
  // anyway.
  if (is_template_ || lifecycle_deferred_) return;
  Transform* p = transform_->parent();
  refresh_active(p ? p->object().active_in_hierarchy_ : true);
}

void Object::refresh_active(bool parent_active) {
  const bool now = parent_active && active_self_ && !is_template_ && !lifecycle_deferred_;
  // An unchanged state ends the walk: switching off a parent sends nothing to a child that was
  // already off, nor to that child's subtree.
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  Handle<Object> self(this);
  set_live_state(now);
  if (!self) return;
  auto children = transform_->children();  // callbacks may re-parent
  std::vector<Handle<Object>> kids;
  kids.reserve(children.size());
  // Handles rather than pointers, because one child's callbacks may destroy a sibling.
  for (Transform* c : children) kids.emplace_back(&c->object());
  // A child that was moved to another parent meanwhile is skipped. The member is read afresh for
  // each child, since a callback may have toggled this object again.
  for (auto& k : kids)
    if (Object* o = k.get(); o && o->transform_->parent() == transform_) o->refresh_active(active_in_hierarchy_);
}

void Object::set_live_state(bool live) {
  // Index loop: a callback may add components.
  Handle<Object> self(this);
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    c->on_object_active_changed(live);
    if (!self) return;
    if (auto* b = component_cast<Behaviour>(c)) {
      // The engine is told after the component's own callback, and either call may end this
      // object.
      engine_->sync_behaviour(*b);
      if (!self) return;
    }
  }
}

}  // namespace engine
