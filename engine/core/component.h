#pragma once
// Components and behaviours: the parts an object is made of.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/handle.h"

namespace engine {

class Object;
class Transform;
class Engine;
class Routine;
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(RoutineId, RoutineId) = default;
};

class Component : public Tracked {
 public:
  Component() = default;
  Component(const Component&) = default;
  ~Component() override = default;
  [[nodiscard]] Object& object() const { return *object_; }
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] Engine& engine() const;
  [[nodiscard]] const std::string& name() const;
  // A copy of this component with the same field values, for template copies.
  [[nodiscard]] virtual std::unique_ptr<Component> clone() const { return nullptr; }

  template <class T>
  T* get_component() const;

 protected:
  // Engine-side hooks for components with native state (bodies, colliders, renderers).
  virtual void on_object_active_changed(bool /*active*/) {}
  virtual void on_attached() {}
  virtual void on_detached() {}
  [[nodiscard]] bool attached() const { return object_ != nullptr; }

 private:
  friend class Object;
  friend class Engine;
  Object* object_ = nullptr;
};

// A component with a lifecycle, driven by the engine's frame loop.
class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& o);
  ~Behaviour() override;

  [[nodiscard]] bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled and on an object active in the hierarchy.
  [[nodiscard]] bool is_active_and_enabled() const { return live_; }

  // Named operations, reachable by invoke and by animation events.
  void expose(std::string name, std::function<void()> fn) { ops_[std::move(name)] = std::move(fn); }
  bool call(std::string_view name);  // false if there is no such operation
  [[nodiscard]] bool has_operation(std::string_view name) const { return ops_.find(std::string(name)) != ops_.end(); }

  // Delayed calls in scaled time, by name; they survive deactivation and end with the object.
  void invoke(std::string name, float delay);  // calls the exposed operation
  void invoke(std::string name, float delay, std::function<void()> fn);
  void invoke_repeating(std::string name, float delay, float rate);
  void invoke_repeating(std::string name, float delay, float rate, std::function<void()> fn);
  void cancel_invoke(std::string_view name);
  void cancel_invoke();
  [[nodiscard]] bool is_invoking(std::string_view name) const;
  [[nodiscard]] bool is_invoking() const;

  // Routines run on this behaviour and stop when its object is deactivated or destroyed.
  RoutineId start_routine(Routine r);
  void stop_routine(RoutineId id);
  void stop_all_routines();

 protected:
  // Lifecycle, in the order the engine calls them.
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void fixed_update() {}
  virtual void update() {}
  virtual void late_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}
  // Focus and pause of the application.
  virtual void on_application_focus(bool /*focus*/) {}
  virtual void on_application_pause(bool /*paused*/) {}

 private:
  friend class Object;
  friend class Engine;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;           // active and enabled, callbacks delivered
  bool start_queued_ = false;
  int32_t update_index_ = -1;   // place in the engine's update list
  std::unordered_map<std::string, std::function<void()>> ops_;
};

// Copyable behaviours derive from Cloneable<Self> (or Cloneable<Self, Base>) to
// take part in template copies.
template <class Self, class Base = Behaviour>
class Cloneable : public Base {
 public:
  using Base::Base;
  [[nodiscard]] std::unique_ptr<Component> clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
};

}  // namespace engine
