#pragma once
// The engine: objects and scenes, the frame loop, time, delayed calls and routines.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

// Where in a frame a subsystem's work runs. See Engine::step for the order.
enum class Stage {
  input,         // sample input
  physics,       // once per fixed step, after fixed updates: step worlds, deliver contacts
  tweens,        // after updates, delayed calls and routines
  animators,     // after late updates
  render,        // draw the frame
  end_of_frame,  // after deferred destruction and scene switches
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  // The engine that is running now (one at a time).
  static Engine& current();
  static bool has_current();

  // --- Frame loop ---
  // One frame that took real_dt seconds of wall (or virtual) time.
  void step(float real_dt);
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  using StageFn = std::function<void()>;
  // Returns a token for remove_stage; lower order runs first within a stage.
  int add_stage(Stage stage, StageFn fn, int order = 0);
  void remove_stage(int token);

  // --- Services: one instance per engine of each subsystem type, made on first use. ---
  template <class T>
  T& service() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end()) return *static_cast<T*>(it->second.get());
    auto holder = std::shared_ptr<void>(new T(*this), [](void* p) { delete static_cast<T*>(p); });
    T* raw = static_cast<T*>(holder.get());
    services_.emplace(std::type_index(typeid(T)), holder);
    service_order_.push_back(holder);
    return *raw;
  }
  template <class T>
  T* find_service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // --- Objects ---
  // A new object in the active scene (or under parent, in the parent's scene).
  Object* create(std::string name, Transform* parent = nullptr);
  // A template: kept out of the live scene, never updated, copied with instantiate.
  Object* create_template(std::string name);
  // An independent copy of an object tree with the same components and field values.
  Object* instantiate(const Object& original, Transform* parent = nullptr);
  Object* instantiate(const Object& original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
  // Deferred to the end of the frame (or after delay seconds of game time).
  void destroy(Object* o, float delay = 0);
  void destroy(Component* c);
  void destroy_now(Object* o);
  // The object survives scene loads (its root moves to the persistent scene).
  void keep_across_loads(Object* o);

  // Look-ups across loaded scenes (active objects only, as such engines do).
  [[nodiscard]] Object* find(std::string_view name) const;
  [[nodiscard]] Object* find_with_tag(std::string_view tag) const;
  [[nodiscard]] std::vector<Object*> find_all_with_tag(std::string_view tag) const;
  template <class T>
  [[nodiscard]] T* find_object_of_type(bool include_inactive = false) const {
    T* found = nullptr;
    for_each_object([&](Object& o) {
      if (found || (!include_inactive && !o.active_in_hierarchy())) return;
      found = o.get_component<T>();
    });
    return found;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> find_objects_of_type(bool include_inactive = false) const {
    std::vector<T*> out;
    for_each_object([&](Object& o) {
      if (!include_inactive && !o.active_in_hierarchy()) return;
      for (T* c : o.get_components<T>()) out.push_back(c);
    });
    return out;
  }
  void for_each_object(const std::function<void(Object&)>& fn) const;
  [[nodiscard]] size_t object_count() const;

  // --- Scenes ---
  void register_scene(std::string name, SceneBuilder builder);
  [[nodiscard]] bool has_scene(std::string_view name) const;
  [[nodiscard]] std::vector<std::string> scene_names() const;
  // Carried out at the end of the frame.
  void load_scene(std::string name);
  // Done after a few frames; the switch happens at the end of the frame that finishes it.
  std::shared_ptr<AsyncLoad> load_scene_async(std::string name, int frames = 3);
  void reload_scene() { load_scene(active_scene_name()); }
  // Loads at once (for start-up and tests); not from inside a frame callback.
  void load_scene_now(const std::string& name);
  [[nodiscard]] const std::string& active_scene_name() const;
  [[nodiscard]] Scene& active_scene() { return *active_; }
  [[nodiscard]] Scene& persistent_scene() { return *persistent_; }
  // Called after every scene switch with the new scene's name.
  int on_scene_loaded(std::function<void(const std::string&)> fn);

  // --- Delayed calls and routines (used through Behaviour) ---
  void schedule_invoke(Behaviour& owner, std::string name, float delay, float rate, std::function<void()> fn);
  void cancel_invokes(const Behaviour& owner, std::string_view name);  // empty name: all
  [[nodiscard]] bool is_invoking(const Behaviour& owner, std::string_view name) const;
  RoutineId start_routine(Behaviour& owner, Routine r);
  void stop_routine(const Behaviour& owner, RoutineId id);
  void stop_routines(const Behaviour& owner);
  [[nodiscard]] size_t routine_count() const;
  // A delayed call without an owner (engine-level), cancelled with the token.
  void call_later(float delay, std::function<void()> fn, bool unscaled = false);

  // Focus and pause events of the application, delivered to behaviours.
  void send_application_focus(bool focus);
  void send_application_pause(bool paused);

  // Internal: lifecycle bookkeeping used by Object and Behaviour.
  void behaviour_live_changed(Behaviour& b, bool live);
  void behaviour_removed(Behaviour& b);
  void object_reparented(Object& o);
  // Brings a behaviour's callbacks in line with its object's state (awake, enable, disable).
  void sync_behaviour(Behaviour& b);
  [[nodiscard]] bool building_scene() const { return building_ != nullptr; }
  [[nodiscard]] Behaviour* running_routine_owner() const;

 private:
  friend class Object;
  struct Invoke {
    Handle<Behaviour> owner;
    const Behaviour* owner_raw;
    std::string name;
    double due;
    float rate;  // <= 0: once
    std::function<void()> fn;
    bool cancelled = false;
    bool unscaled = false;
    bool ownerless = false;
  };
  struct RoutineSlot {
    Routine::handle_type handle;
    Handle<Behaviour> owner;
    const Behaviour* owner_raw;
    RoutineId id;
    bool dead = false;
  };

  void run_stage(Stage s);
  void run_starts();
  void run_updates(int which);
  void run_invokes();
  // Which routines a pass resumes: those waiting for a fixed step, for the
  // frame's update, or for the end of the frame after rendering.
  enum class RoutinePass { fixed_step, frame, end_of_frame };
  void run_routines(RoutinePass pass);
  void resume(size_t index);
  void sweep_routines();
  void add_update(Behaviour& b);
  void remove_update(Behaviour& b);
  void move_subtree(Object& root, Scene& to);
  void destroy_component_now(Component* c);
  void flush_destroys();
  void perform_scene_switch();
  void do_destroy(Object* o);
  // Disable and destroy callbacks for a tree; returns its objects, parents first.
  std::vector<Handle<Object>> destroy_callbacks(Object* root);
  void activate_created(const std::vector<Handle<Object>>& created);
  void compact_updates();
  Object* clone_tree(const Object& src, Transform* parent, bool as_template);
  Scene* scene_for_new_object(Transform* parent);

  Time time_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::shared_ptr<void>> service_order_;
  struct StageEntry {
    int token;
    int order;
    StageFn fn;
  };
  using StageList = std::vector<std::shared_ptr<StageEntry>>;
  // Entries are shared so a frame can run a snapshot of a stage while a callback
  // adds or removes stages; the snapshot buffers keep their capacity between frames.
  std::map<Stage, StageList> stages_;
  std::deque<StageList> stage_snapshots_;  // a deque: growing it keeps references to earlier snapshots valid
  size_t stage_depth_ = 0;
  int next_stage_token_ = 1;

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> templates_;
  Scene* building_ = nullptr;
  std::vector<Handle<Object>> built_objects_;
  std::vector<std::unique_ptr<Object>> pending_clones_;
  std::map<std::string, SceneBuilder, std::less<>> registry_;
  std::string pending_scene_;
  bool scene_pending_ = false;
  std::vector<std::shared_ptr<AsyncLoad>> async_loads_;
  std::vector<std::pair<int, std::function<void(const std::string&)>>> scene_listeners_;

  std::vector<Behaviour*> updates_;
  bool updates_dirty_ = false;
  std::vector<Handle<Behaviour>> start_queue_;
  std::vector<Handle<Object>> destroy_queue_;
  std::vector<Invoke> invokes_;
  std::vector<RoutineSlot> routines_;
  uint64_t next_routine_ = 1;
  std::vector<Handle<Component>> component_destroy_queue_;
  Handle<Behaviour> running_owner_;
  int routine_depth_ = 0;
  int update_depth_ = 0;
  bool in_frame_ = false;
};

}  // namespace engine
