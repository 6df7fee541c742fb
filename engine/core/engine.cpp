/*
 * Runs the frame loop and owns what it drives: two scenes of objects, services, staged callbacks,
 * delayed calls and routines. step() advances time, runs starts, fixed steps, updates, calls and
 * routines in a set order, and applies queued destroys and scene switches near its end. Callbacks
 * may create, disable or destroy things, so the update, invoke and routine lists are walked by
 * index up to a size taken beforehand, removals leave holes or marks that are swept later, and
 * handles are resolved again after a callback.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

// Every object of a tree, parents before children.
void collect_tree(Object& o, std::vector<Object*>& out) {
  // Callers rely on this order: cloning needs a parent's copy before its children are linked, and
  // do_destroy walks it backwards to delete children first.
  out.push_back(&o);
  for (Transform* c : o.transform().children()) collect_tree(c->object(), out);
}
}  // namespace

Engine::Engine() {
  if (g_current) Log::warning("core", "a second engine replaces the current one");
  g_current = this;
  active_ = std::make_unique<Scene>(*this, "");
  persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
}

Engine::~Engine() {
  // Objects first (their components may talk to services), then routines, then services.
  for (Scene* s : {active_.get(), persistent_.get()})
    for (Object* r : s->root_objects())
      if (!r->destroying_) destroy_callbacks(r);
  active_.reset();
  persistent_.reset();
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  invokes_.clear();
  stages_.clear();
  // Services go in reverse order of registration, so a later one can still use an earlier one
  // while it shuts down. The map entry is erased first and the engine's last reference dropped
  // after that, so a service being destroyed can no longer be looked up.
  while (!service_order_.empty()) {
    auto last = service_order_.back();
    service_order_.pop_back();
    for (auto it = services_.begin(); it != services_.end(); ++it)
      if (it->second == last) {
        services_.erase(it);
        break;
      }
    last.reset();
  }
  // A second engine may have taken over as the current one; only the engine still registered
  // clears the pointer.
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() {
  assert(g_current && "no engine is running");
  return *g_current;
}
bool Engine::has_current() { return g_current != nullptr; }

namespace detail {
double scaled_time_now() { return Engine::current().time().time(); }
double real_time_now() { return Engine::current().time().unscaled_time(); }
long long frame_now() { return Engine::current().time().frame_count(); }
}  // namespace detail

// ---------------------------------------------------------------- frame loop

int Engine::add_stage(Stage stage, StageFn fn, int order) {
  auto& v = stages_[stage];
  int token = next_stage_token_++;
  v.push_back(std::make_shared<StageEntry>(StageEntry{token, order, std::move(fn)}));
  // The stable sort keeps callbacks of equal order in the sequence they were added.
  std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
  return token;
}

void Engine::remove_stage(int token) {
  for (auto& [stage, v] : stages_)
    std::erase_if(v, [token](const auto& e) { return e->token == token; });
}

void Engine::run_stage(Stage s) {
  auto it = stages_.find(s);
  if (it == stages_.end() || it->second.empty()) return;
  if (stage_snapshots_.size() <= stage_depth_) stage_snapshots_.resize(stage_depth_ + 1);
  StageList& snapshot = stage_snapshots_[stage_depth_];
  // The run works on a copy of the list: a callback added meanwhile waits for the next run of the
  // stage, and one removed meanwhile is still called this time.
  snapshot.assign(it->second.begin(), it->second.end());
  ++stage_depth_;
  for (size_t i = 0; i < snapshot.size(); ++i) {
    auto entry = snapshot[i];  // keeps the entry alive if its stage is removed while it runs
    entry->fn();
  }
  --stage_depth_;
  stage_snapshots_[stage_depth_].clear();
}

void Engine::step(float real_dt) {
  in_frame_ = true;
  if (real_dt < 0) real_dt = 0;
  Time& t = time_;
  t.unscaled_delta_ = real_dt;
  t.unscaled_time_ += real_dt;
  // The cap applies before the scale, and to scaled time only. With max_delta 0.1 and scale 0.5, a
  // frame of 0.3 s moves unscaled time by 0.3 and scaled time by 0.05.
  t.delta_ = std::min(real_dt, t.settings.max_delta) * t.scale_;
  t.time_ += t.delta_;
  ++t.frames_;

  run_stage(Stage::input);
  run_starts();

  t.accumulator_ += t.delta_;
  const double fixed = t.settings.fixed_delta;
  int steps = 0;
  // With a fixed step of 0.02 and 0.05 accumulated, two steps run and 0.01 stays for the next
  // frame. The small tolerance stops rounding errors from delaying a step that is due.
  while (t.accumulator_ + 1e-9 >= fixed && steps < t.settings.max_fixed_steps) {
    t.in_fixed_ = true;
    t.fixed_time_ += fixed;
    run_updates(0);
    run_stage(Stage::physics);
    run_routines(RoutinePass::fixed_step);
    t.in_fixed_ = false;
    t.accumulator_ -= fixed;
    ++steps;
    // Behaviours created during this step are started here, so they already take part in the next
    // fixed step of the same frame.
    run_starts();
  }
  // The remainder keeps the phase of the steps: with a step of 0.02 and a cap of 5, 0.17
  // accumulated leaves 0.07 after the loop and 0.01 here.
  if (steps == t.settings.max_fixed_steps) t.accumulator_ = std::fmod(t.accumulator_, fixed);  // a slow frame drops what it could not catch up

  run_starts();
  run_updates(1);
  run_invokes();
  run_routines(RoutinePass::frame);
  run_stage(Stage::tweens);
  run_updates(2);
  run_stage(Stage::animators);
  run_stage(Stage::render);
  run_routines(RoutinePass::end_of_frame);

  // Objects queued for destruction during the frame remain until this point, after the last
  // update, render and routine pass. The scene switch follows, so the end_of_frame stage already
  // sees the new scene.
  flush_destroys();
  for (auto& load : async_loads_) {
    if (load->frames_left > 0) --load->frames_left;
    // One switch can be pending at a time. A load whose countdown has ended while another switch
    // is waiting stays at 0 and gets its turn in a later frame.
    if (load->frames_left == 0 && !scene_pending_) {
      pending_scene_ = load->scene;
      scene_pending_ = true;
    }
  }
  if (scene_pending_) perform_scene_switch();
  run_stage(Stage::end_of_frame);
  sweep_routines();
  in_frame_ = false;
}

void Engine::run_starts() {
  // Repeats until the queue stays empty, so a behaviour created inside another's start() is
  // started in the same call. Swapping the batch out lets the queue grow while the batch is
  // walked.
  while (!start_queue_.empty()) {
    std::vector<Handle<Behaviour>> batch;
    batch.swap(start_queue_);
    for (auto& h : batch) {
      Behaviour* b = h.get();
      if (!b) continue;
      // Cleared before the checks, so a behaviour disabled before its start can be queued again
      // when it is next enabled.
      b->start_queued_ = false;
      if (!b->live_ || b->started_) continue;
      if (b->object().pending_destroy_) continue;  // destroyed while being created: never started
      b->started_ = true;
      b->start();
      // start() may have destroyed or disabled the behaviour, so the handle is resolved again
      // before it joins the update list.
      if ((b = h.get()) && b->live_) add_update(*b);
    }
  }
}

void Engine::add_update(Behaviour& b) {
  // An index of -1 means the behaviour is not in the list, which makes repeated adds and removes
  // harmless.
  if (b.update_index_ >= 0) return;
  b.update_index_ = int32_t(updates_.size());
  updates_.push_back(&b);
}

void Engine::remove_update(Behaviour& b) {
  if (b.update_index_ < 0) return;
  // Leaves a hole instead of erasing, since a pass in progress walks the list by index. The list
  // closes up at once when no pass runs, otherwise when the outermost pass ends.
  updates_[size_t(b.update_index_)] = nullptr;
  b.update_index_ = -1;
  updates_dirty_ = true;
  if (update_depth_ == 0) compact_updates();
}

void Engine::compact_updates() {
  if (!updates_dirty_) return;
  // Moves the remaining entries down in their order and renumbers them: A, null, B becomes A, B,
  // and B's index changes from 2 to 1.
  size_t w = 0;
  for (size_t r = 0; r < updates_.size(); ++r) {
    if (Behaviour* b = updates_[r]) {
      b->update_index_ = int32_t(w);
      updates_[w++] = b;
    }
  }
  updates_.resize(w);
  updates_dirty_ = false;
}

void Engine::run_updates(int which) {
  ++update_depth_;
  // Entries added during the pass lie beyond n and wait for the next pass. Indexing, rather than
  // iterating, also survives the vector growing under a callback.
  const size_t n = updates_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = updates_[i];
    if (!b) continue;
    switch (which) {
      case 0: b->fixed_update(); break;
      case 1: b->update(); break;
      default: b->late_update(); break;
    }
  }
  --update_depth_;
  if (update_depth_ == 0) compact_updates();
}

// ---------------------------------------------------------------- lifecycle

void Engine::sync_behaviour(Behaviour& b) {
  Object& o = b.object();
  // Templates never get lifecycle calls. Objects made by a scene builder get theirs in
  // activate_created, once the whole scene exists.
  if (o.is_template_ || o.lifecycle_deferred_) return;
  Handle<Behaviour> h(&b);
  if (o.active_in_hierarchy_ && !b.awoken_) {
    // Set before the call, so a nested sync from inside awake() does not run it a second time.
    b.awoken_ = true;  // awake runs once the object is active, enabled or not
    b.awake();
    if (!h) return;
  }
  // Worked out after awake(), which may have changed the enabled flag or deactivated the object.
  const bool want = o.active_in_hierarchy_ && b.enabled_ && b.awoken_;
  if (want != b.live_) behaviour_live_changed(b, want);
}

void Engine::behaviour_live_changed(Behaviour& b, bool live) {
  Handle<Behaviour> h(&b);
  if (live) {
    b.live_ = true;
    b.on_enable();
    // on_enable() may destroy or disable the behaviour; the nested change has then done its own
    // bookkeeping, and queuing a start here would undo it.
    if (!h || !b.live_) return;
    if (!b.started_) {
      if (!b.start_queued_) {
        b.start_queued_ = true;
        start_queue_.push_back(h);
      }
    } else {
      // A behaviour that has started before goes straight back to updating, so start() runs once
      // in its life.
      add_update(b);
    }
  } else {
    // The flag, the update entry and the routines go before on_disable() runs. Delayed calls are
    // left alone, since they outlive deactivation.
    b.live_ = false;
    remove_update(b);
    stop_routines(b);
    b.on_disable();
  }
}

void Engine::behaviour_removed(Behaviour& b) { remove_update(b); }

// ---------------------------------------------------------------- objects

Scene* Engine::scene_for_new_object(Transform* parent) {
  if (parent) return parent->object().scene();
  return active_.get();
}

Object* Engine::create(std::string name, Transform* parent) {
  std::unique_ptr<Object> o(new Object(*this, std::move(name)));
  Object* raw = o.get();
  Scene* scene = scene_for_new_object(parent);
  scene->adopt(std::move(o));
  if (parent) {
    raw->transform_->parent_ = parent;
    parent->children_.push_back(raw->transform_);
    raw->is_template_ = parent->object().is_template_;
    note_hierarchy_changed();
  }
  if (raw->is_template_) return raw;
  // While a scene builder runs, objects are only recorded. Their activation waits so that no
  // callback sees a half-built scene.
  if (building_) {
    raw->lifecycle_deferred_ = true;
    built_objects_.emplace_back(raw);
    return raw;
  }
  raw->refresh_active(parent ? parent->object().active_in_hierarchy_ : true);
  return raw;
}

Object* Engine::create_template(std::string name) {
  std::unique_ptr<Object> o(new Object(*this, std::move(name)));
  Object* raw = o.get();
  raw->is_template_ = true;
  active_->adopt(std::move(o));
  return raw;
}

// Copies a whole tree in phases: reserve slots, copy objects and components, bind the copies to
// the reserved slots, link the hierarchy, hand ownership to the scene, and only then attach and
// activate. The order matters because handles copied in the first phases point to slots that are
// not bound until later.
Object* Engine::clone_tree(const Object& src, Transform* parent, bool as_template) {
  std::vector<Object*> tree;
  collect_tree(const_cast<Object&>(src), tree);

  // Reserve a slot for every part of the copy so handles inside it can be redirected.
  CloneMap map;
  for (Object* o : tree) {
    map.remap[o->slot().index] = SlotTable::get().reserve();
    for (auto& c : o->components_) map.remap[c->slot().index] = SlotTable::get().reserve();
  }
  CloneMap::active() = &map;
  std::vector<Object*> copies;
  std::unordered_map<const Object*, Object*> copy_of;
  for (Object* o : tree) {
    std::unique_ptr<Object> n(new Object(*this, o->name_));
    // The fresh object took a new slot and a new transform; move them onto the reserved ones.
    Object* raw = n.get();
    raw->name_ = o->name_;
    raw->tag_ = o->tag_;
    raw->layer_ = o->layer_;
    raw->active_self_ = o->active_self_;
    // The constructor gave the object a transform of its own; it is dropped so that the copied one
    // can take its place.
    raw->components_.clear();
    raw->transform_ = nullptr;
    for (auto& c : o->components_) {
      std::unique_ptr<Component> cc;
      if (auto* t = component_cast<Transform>(c.get())) {
        cc = std::make_unique<Transform>(*t);
      } else {
        cc = c->clone();
        if (!cc) {
          Log::warning("core", "component of " + o->name_ + " cannot be copied; the copy goes without it");
          continue;
        }
      }
      cc->object_ = raw;
      if (auto* t = component_cast<Transform>(cc.get())) raw->transform_ = t;
      raw->components_.push_back(std::move(cc));
    }
    copies.push_back(raw);
    copy_of[o] = raw;
    // Owns the copies until the scene adopts them, as copies holds plain pointers.
    pending_clones_.push_back(std::move(n));
  }
  CloneMap::active() = nullptr;
  // Objects: rebind each to its reserved slot.
  for (size_t i = 0; i < tree.size(); ++i) copies[i]->rebind_slot(map.map(tree[i]->slot()));
  // Release reserved slots that nothing took (components that could not be copied).
  for (auto& [index, id] : map.remap)
    if (SlotTable::get().resolve(id) == nullptr) SlotTable::get().release(id);

  // Hierarchy.
  for (size_t i = 0; i < tree.size(); ++i) {
    Transform* sp = tree[i]->transform_->parent();
    Object* c = copies[i];
    if (i == 0) {
      if (parent) {
        c->transform_->parent_ = parent;
        parent->children_.push_back(c->transform_);
      }
    } else {
      // The lookup cannot miss: every object but the root has its parent in the same tree, and all
      // copies were made in the loop above.
      Transform* np = copy_of.at(&sp->object())->transform_;
      c->transform_->parent_ = np;
      np->children_.push_back(c->transform_);
    }
  }
  note_hierarchy_changed();
  Scene* scene = parent ? parent->object().scene() : active_.get();
  // A copy placed under a template becomes part of that template, even when an ordinary instance
  // was asked for.
  const bool template_copy = as_template || (parent && parent->object().is_template_);
  for (auto& n : pending_clones_) {
    n->is_template_ = template_copy;
    scene->adopt(std::move(n));
  }
  pending_clones_.clear();
  // Runs once all copies are linked and adopted, so a component can reach its parents, children
  // and scene from on_attached().
  for (Object* c : copies)
    for (auto& comp : c->components_) comp->on_attached();
  if (template_copy) return copies[0];
  if (building_) {
    for (Object* c : copies) {
      c->lifecycle_deferred_ = true;
      built_objects_.emplace_back(c);
    }
    return copies[0];
  }
  copies[0]->refresh_active(parent ? parent->object().active_in_hierarchy_ : true);
  return copies[0];
}

Object* Engine::instantiate(const Object& original, Transform* parent) { return clone_tree(original, parent, false); }

Object* Engine::instantiate(const Object& original, const Vec3& position, const Quat& rotation, Transform* parent) {
  Object* o = clone_tree(original, parent, false);
  if (o) {
    o->transform().set_position(position);
    o->transform().set_rotation(rotation);
  }
  return o;
}

void Engine::destroy(Object* o, float delay) {
  if (!o) return;
  if (delay > 0) {
    Handle<Object> h(o);
    // The call holds a handle, so an object that has gone in the meantime is simply skipped when
    // the delay ends.
    call_later(delay, [this, h] {
      if (Object* obj = h.get()) destroy(obj);
    });
    return;
  }
  if (o->pending_destroy_) return;
  o->pending_destroy_ = true;
  std::vector<Object*> tree;
  collect_tree(*o, tree);
  // The whole subtree is marked, which keeps run_starts from starting anything in it, but only the
  // root is queued. Destroying a child after its parent therefore returns early above.
  for (Object* t : tree) t->pending_destroy_ = true;
  destroy_queue_.emplace_back(o);
}

void Engine::destroy(Component* c) {
  if (!c) return;
  if (component_cast<Transform>(c)) {
    Log::warning("core", "a transform cannot be removed; destroy its object instead");
    return;
  }
  component_destroy_queue_.emplace_back(c);
}

void Engine::destroy_now(Object* o) {
  if (o) do_destroy(o);
}

// Takes a component through disable, on_destroy, cleanup and detach, then frees it by erasing its
// owner pointer. The handle is checked between the steps because either callback may already have
// destroyed the component.
void Engine::destroy_component_now(Component* c) {
  Object& o = c->object();
  Handle<Component> h(c);
  if (auto* b = component_cast<Behaviour>(c)) {
    if (b->live_) behaviour_live_changed(*b, false);
    if (h && b->awoken_) b->on_destroy();
    if (!h) return;
    cancel_invokes(*b, {});
    stop_routines(*b);
    remove_update(*b);
  }
  c->on_detached();
  auto it = std::find_if(o.components_.begin(), o.components_.end(), [c](const auto& p) { return p.get() == c; });
  if (it != o.components_.end()) o.components_.erase(it);
  note_hierarchy_changed();
}

std::vector<Handle<Object>> Engine::destroy_callbacks(Object* root) {
  std::vector<Object*> tree;
  collect_tree(*root, tree);
  std::vector<Handle<Object>> handles(tree.begin(), tree.end());
  // Marks the tree before any callback runs, so a do_destroy on one of these objects from inside a
  // callback returns without doing the work twice.
  for (Object* o : tree) o->destroying_ = true;
  // Disable the whole tree, then tell every behaviour it is being destroyed.
  for (auto& h : handles) {
    if (Object* o = h.get(); o && o->active_in_hierarchy_) {
      o->active_in_hierarchy_ = false;
      o->set_live_state(false);
    }
  }
  // A second walk, so on_destroy() is first called when the entire tree has been disabled.
  for (auto& h : handles) {
    Object* o = h.get();
    if (!o) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      if (auto* b = component_cast<Behaviour>(o->components_[i].get())) {
        if (b->awoken_) b->on_destroy();
        if (!h) break;
        cancel_invokes(*b, {});
        stop_routines(*b);
        remove_update(*b);
      }
    }
  }
  for (auto& h : handles)
    if (Object* o = h.get())
      for (auto& c : o->components_) c->on_detached();
  return handles;
}

void Engine::do_destroy(Object* root) {
  if (root->destroying_) return;
  auto handles = destroy_callbacks(root);
  // Unlinks the root from a parent that lives on, which would otherwise keep a pointer to a
  // deleted transform.
  if (Object* r = handles.front().get()) r->transform_->detach_from_parent();
  // Delete children before parents.
  for (size_t i = handles.size(); i-- > 0;) {
    Object* o = handles[i].get();
    if (!o) continue;
    // The children were deleted earlier in this backward walk, so their pointers are dropped
    // before the object itself goes.
    o->transform_->children_.clear();
    if (Scene* s = o->scene_) s->release(o).reset();
  }
}

void Engine::flush_destroys() {
  // Callbacks may queue further destroys, so the loop runs until both queues are empty. A
  // component queued twice is harmless: its second handle no longer resolves.
  while (!destroy_queue_.empty() || !component_destroy_queue_.empty()) {
    std::vector<Handle<Component>> comps;
    comps.swap(component_destroy_queue_);
    for (auto& h : comps)
      if (Component* c = h.get()) destroy_component_now(c);
    std::vector<Handle<Object>> batch;
    batch.swap(destroy_queue_);
    for (auto& h : batch)
      if (Object* o = h.get()) do_destroy(o);
  }
}

void Engine::move_subtree(Object& root, Scene& to) {
  std::vector<Object*> tree;
  collect_tree(root, tree);
  for (Object* o : tree) {
    // Only ownership moves between the scenes; the parent and child links stay as they are.
    if (o->scene_ == &to) continue;
    auto owned = o->scene_->release(o);
    if (owned) to.adopt(std::move(owned));
  }
}

void Engine::object_reparented(Object& o) {
  Transform* p = o.transform_->parent();
  // The object follows its new parent's scene before its active state is refreshed, so callbacks
  // from the refresh find it in the right scene.
  if (p && p->object().scene_ != o.scene_) move_subtree(o, *p->object().scene_);
  if (o.is_template_ || o.lifecycle_deferred_) return;
  o.refresh_active(p ? p->object().active_in_hierarchy_ : true);
}

void Engine::keep_across_loads(Object* o) {
  if (!o) return;
  // The root is moved with its whole tree, even when a child was passed, because a hierarchy stays
  // within one scene.
  Object& root = o->transform().root()->object();
  if (root.scene_ == persistent_.get()) return;
  move_subtree(root, *persistent_);
}

void Engine::for_each_object(const std::function<void(Object&)>& fn) const {
  for (Scene* s : {active_.get(), persistent_.get()}) {
    // The size is read again on each turn, so objects appended by fn are visited as well.
    for (size_t i = 0; i < s->objects_.size(); ++i) {
      Object* o = s->objects_[i].get();
      if (!o->is_template_) fn(*o);
    }
  }
}

size_t Engine::object_count() const {
  size_t n = 0;
  for_each_object([&](Object&) { ++n; });
  return n;
}

Object* Engine::find(std::string_view name) const {
  Object* found = nullptr;
  for_each_object([&](Object& o) {
    // The first match wins, with the active scene searched before the persistent one; inactive
    // objects are not found.
    if (!found && o.active_in_hierarchy_ && o.name_ == name) found = &o;
  });
  return found;
}

Object* Engine::find_with_tag(std::string_view tag) const {
  Object* found = nullptr;
  for_each_object([&](Object& o) {
    if (!found && o.active_in_hierarchy_ && o.tag_ == tag) found = &o;
  });
  return found;
}

std::vector<Object*> Engine::find_all_with_tag(std::string_view tag) const {
  std::vector<Object*> out;
  for_each_object([&](Object& o) {
    if (o.active_in_hierarchy_ && o.tag_ == tag) out.push_back(&o);
  });
  return out;
}

// ---------------------------------------------------------------- scenes

void Engine::register_scene(std::string name, SceneBuilder builder) { registry_[std::move(name)] = std::move(builder); }
bool Engine::has_scene(std::string_view name) const { return registry_.find(name) != registry_.end(); }
std::vector<std::string> Engine::scene_names() const {
  std::vector<std::string> out;
  for (auto& [n, b] : registry_) out.push_back(n);
  return out;
}
const std::string& Engine::active_scene_name() const { return active_->name_; }

void Engine::load_scene(std::string name) {
  if (!has_scene(name)) {
    Log::error("core", "no scene named " + name);
    return;
  }
  // Only the last name is kept, so of several requests within one frame the latest wins.
  pending_scene_ = std::move(name);
  scene_pending_ = true;
  if (!in_frame_) perform_scene_switch();
}

std::shared_ptr<AsyncLoad> Engine::load_scene_async(std::string name, int frames) {
  auto load = std::make_shared<AsyncLoad>();
  load->scene = name;
  load->frames_left = std::max(1, frames);
  if (!has_scene(name)) {
    Log::error("core", "no scene named " + name);
    return load;  // never done, as a missing scene never loads
  }
  async_loads_.push_back(load);
  return load;
}

void Engine::load_scene_now(const std::string& name) {
  if (!has_scene(name)) {
    Log::error("core", "no scene named " + name);
    return;
  }
  pending_scene_ = name;
  scene_pending_ = true;
  // Queued destroys are carried out while the old scene still exists, then the switch happens at
  // once, even in the middle of a frame.
  flush_destroys();
  perform_scene_switch();
}

int Engine::on_scene_loaded(std::function<void(const std::string&)> fn) {
  int token = next_stage_token_++;
  scene_listeners_.emplace_back(token, std::move(fn));
  return token;
}

void Engine::perform_scene_switch() {
  // Cleared first, and the name copied, so a load requested by the builder or a listener is kept
  // for the next switch and does not alter this one.
  scene_pending_ = false;
  std::string name = pending_scene_;
  auto it = registry_.find(name);
  if (it == registry_.end()) return;

  // The old scene goes: callbacks for each object, then all objects at once.
  for (Object* r : active_->root_objects())
    if (!r->destroying_) destroy_callbacks(r);
  active_ = std::make_unique<Scene>(*this, name);

  // While this is set, create() and clone_tree() postpone activation and record their objects in
  // built_objects_.
  building_ = active_.get();
  built_objects_.clear();
  SceneBuilder builder = it->second;  // the builder may register scenes
  builder(*this);
  building_ = nullptr;
  std::vector<Handle<Object>> created;
  created.swap(built_objects_);
  activate_created(created);

  time_.scene_loaded_at_ = time_.time_;
  // A load still counting down is not completed by this switch, even when it names the same scene.
  for (auto& load : async_loads_)
    if (load->scene == name && load->frames_left == 0) load->is_done = true;
  std::erase_if(async_loads_, [](const auto& l) { return l->is_done; });
  // A copy, so a listener may register another; the new one is first called after the next switch.
  auto listeners = scene_listeners_;
  for (auto& [token, fn] : listeners) fn(name);
}

void Engine::activate_created(const std::vector<Handle<Object>>& created) {
  // Every object of the scene exists before any of them is awoken or started.
  for (auto& h : created)
    if (Object* o = h.get()) o->lifecycle_deferred_ = false;
  // Active states are worked out before any callback runs. The next loop sets all the flags and
  // the last one delivers the callbacks, so the first awake() already finds the other objects
  // marked active.
  std::vector<std::pair<Handle<Object>, bool>> states;
  for (auto& h : created) {
    Object* o = h.get();
    if (!o) continue;
    bool active = true;
    // Active means that the object and all its ancestors are switched on and none is a template;
    // the walk stops at the first that fails.
    for (Transform* t = &o->transform(); t && active; t = t->parent()) active = t->object().active_self_ && !t->object().is_template_;
    states.emplace_back(h, active);
  }
  for (auto& [h, active] : states) {
    Object* o = h.get();
    if (!o || !active || o->active_in_hierarchy_) continue;
    o->active_in_hierarchy_ = true;
  }
  for (auto& [h, active] : states)
    if (Object* o = h.get(); o && active) o->set_live_state(true);
}

// ---------------------------------------------------------------- delayed calls

void Engine::schedule_invoke(Behaviour& owner, std::string name, float delay, float rate, std::function<void()> fn) {
  Invoke inv;
  inv.owner = Handle<Behaviour>(&owner);
  inv.owner_raw = &owner;
  inv.name = std::move(name);
  // A negative delay counts as zero. The call still waits for run_invokes, so it does not run
  // inside this function.
  inv.due = time_.time_ + std::max(0.0f, delay);
  inv.rate = rate;
  inv.fn = std::move(fn);
  invokes_.push_back(std::move(inv));
}

void Engine::call_later(float delay, std::function<void()> fn, bool unscaled) {
  Invoke inv;
  inv.owner_raw = nullptr;
  inv.ownerless = true;
  inv.unscaled = unscaled;
  inv.due = (unscaled ? time_.unscaled_time_ : time_.time_) + std::max(0.0f, delay);
  inv.rate = 0;
  inv.fn = std::move(fn);
  invokes_.push_back(std::move(inv));
}

// Calls are marked, not erased, since one may be cancelled from inside run_invokes. An empty name
// matches all of the owner's calls, and the handle check keeps a new behaviour at a reused address
// from matching old entries.
void Engine::cancel_invokes(const Behaviour& owner, std::string_view name) {
  for (auto& inv : invokes_)
    if (!inv.ownerless && inv.owner_raw == &owner && inv.owner.get() == &owner && (name.empty() || inv.name == name)) inv.cancelled = true;
}

bool Engine::is_invoking(const Behaviour& owner, std::string_view name) const {
  for (auto& inv : invokes_)
    if (!inv.cancelled && !inv.ownerless && inv.owner.get() == &owner && (name.empty() || inv.name == name)) return true;
  return false;
}

void Engine::run_invokes() {
  const size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled) continue;
    if (!invokes_[i].ownerless && !invokes_[i].owner) {
      invokes_[i].cancelled = true;
      continue;
    }
    const double now = invokes_[i].unscaled ? time_.unscaled_time_ : time_.time_;
    if (now + 1e-9 < invokes_[i].due) continue;
    // The due time moves on by the rate, not from now, so a late frame does not shift the rhythm.
    // Due at 1.0 with rate 0.1 and now 1.25, it runs once and is next due at 1.1, catching up one
    // call per frame.
    if (invokes_[i].rate > 0)
      invokes_[i].due += invokes_[i].rate;
    else
      invokes_[i].cancelled = true;
    auto fn = invokes_[i].fn;  // the call may schedule more
    fn();
  }
  std::erase_if(invokes_, [](const Invoke& inv) { return inv.cancelled; });
}

// ---------------------------------------------------------------- routines

RoutineId Engine::start_routine(Behaviour& owner, Routine r) {
  if (!r.valid()) return {};
  if (!owner.object().active_in_hierarchy_) {
    Log::warning("core", "a routine cannot start on the inactive object " + owner.object().name());
    return {};
  }
  RoutineSlot slot;
  slot.handle = r.release();
  slot.owner = Handle<Behaviour>(&owner);
  slot.owner_raw = &owner;
  slot.id = RoutineId{next_routine_++};
  routines_.push_back(slot);
  // The routine runs up to its first wait before this returns. Its slot is already in the list, so
  // it can be found and stopped from within.
  resume(routines_.size() - 1);
  return slot.id;
}

std::shared_ptr<bool> detail::start_child(Routine r) {
  auto done = r.valid() ? std::make_shared<bool>(false) : std::make_shared<bool>(true);
  Engine& e = Engine::current();
  if (!r.valid()) return done;
  auto h = r.release();
  // The flag is shared with the child's promise, so a parent waiting on the child can poll it
  // without touching the coroutine.
  if (!h.promise().done) h.promise().done = std::make_shared<bool>(false);
  done = h.promise().done;
  Routine wrapped{h};
  Behaviour* owner = e.running_routine_owner();
  if (!owner) {
    *done = true;
    return done;
  }
  e.start_routine(*owner, std::move(wrapped));
  return done;
}

Behaviour* Engine::running_routine_owner() const { return running_owner_.get(); }

void Engine::resume(size_t index) {
  // Routines can start others while they run, so the previous owner is saved and restored around
  // the nested resume.
  Handle<Behaviour> previous = running_owner_;
  running_owner_ = routines_[index].owner;
  // Copied out of the slot, as a routine started during the resume may reallocate the vector. The
  // depth count keeps sweep_routines from freeing the frame meanwhile.
  auto h = routines_[index].handle;
  ++routine_depth_;
  h.resume();
  --routine_depth_;
  running_owner_ = previous;
  // The vector may have grown while the routine ran.
  if (h.done()) routines_[index].dead = true;
}

void Engine::run_routines(RoutinePass pass) {
  const bool fixed_step = pass == RoutinePass::fixed_step;
  const bool frame = pass == RoutinePass::frame;
  // Routines started during the pass are not resumed again in it; they have already run up to
  // their first wait.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineSlot& s = routines_[i];
    if (s.dead) continue;
    if (!s.owner) {
      s.dead = true;
      continue;
    }
    const WaitState& w = s.handle.promise().wait;
    bool ready = false;
    switch (w.kind) {
      case WaitKind::fixed_step: ready = fixed_step; break;
      case WaitKind::scaled_seconds: ready = frame && time_.time_ + 1e-9 >= w.until_time; break;
      case WaitKind::real_seconds: ready = frame && time_.unscaled_time_ + 1e-9 >= w.until_time; break;
      // A wait set in frame 10 ends in frame 11, never within the frame that set it.
      case WaitKind::next_frame: ready = frame && time_.frames_ > w.after_frame; break;
      case WaitKind::until: ready = frame && w.predicate && w.predicate(); break;
      case WaitKind::child: ready = frame && (!w.child_done || *w.child_done); break;
      case WaitKind::none: ready = frame; break;
      case WaitKind::end_of_frame: ready = pass == RoutinePass::end_of_frame; break;
    }
    if (ready && !routines_[i].dead) resume(i);
  }
  sweep_routines();
}

void Engine::sweep_routines() {
  if (routine_depth_ > 0) return;  // never free a frame that is running
  auto it = std::remove_if(routines_.begin(), routines_.end(), [](RoutineSlot& s) {
    if (!s.dead) return false;
    if (s.handle) s.handle.destroy();
    return true;
  });
  routines_.erase(it, routines_.end());
}

void Engine::stop_routine(const Behaviour& owner, RoutineId id) {
  for (auto& s : routines_)
    if (s.owner_raw == &owner && s.id == id) s.dead = true;
  sweep_routines();
}

void Engine::stop_routines(const Behaviour& owner) {
  for (auto& s : routines_)
    if (s.owner_raw == &owner) s.dead = true;
  sweep_routines();
}

size_t Engine::routine_count() const {
  size_t n = 0;
  for (auto& s : routines_)
    if (!s.dead) ++n;
  return n;
}

// ---------------------------------------------------------------- application events

void Engine::send_application_focus(bool focus) {
  // live_ is read right before each call, so a behaviour disabled by an earlier callback is passed
  // over.
  for (Behaviour* b : find_objects_of_type<Behaviour>())
    if (b->live_) b->on_application_focus(focus);
}

void Engine::send_application_pause(bool paused) {
  for (Behaviour* b : find_objects_of_type<Behaviour>())
    if (b->live_) b->on_application_pause(paused);
}

}  // namespace engine
